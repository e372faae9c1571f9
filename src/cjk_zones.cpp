// The byte structure and common zones of five CJK code tables.
#include "cjk_zones.h"

#include <cstring>

namespace lorvane {

namespace {

bool in(unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; }

// Each walker takes one character at `at` and says what it is.
enum class Kind { ascii, neutral, common, other, invalid };

// Moves `at` past the lead byte before any test, so the loop in cjk_zones() always advances. The
// trail byte is checked before the pair is placed in a zone, and a lead byte at the very end of
// the value is invalid.
Kind shift_jis(const unsigned char* p, std::size_t n, std::size_t& at) {
    const unsigned b = p[at++];
    if (b < 0x80) return Kind::ascii;
    if (in(b, 0xA1, 0xDF)) return Kind::other; // half-width katakana
    if (!(in(b, 0x81, 0x9F) || in(b, 0xE0, 0xFC)) || at >= n) return Kind::invalid;
    const unsigned t = p[at++];
    if (!(in(t, 0x40, 0x7E) || in(t, 0x80, 0xFC))) return Kind::invalid;
    if (b == 0x81) return Kind::neutral; // punctuation and signs
    if (b == 0x82) {
        if (in(t, 0x9F, 0xF1)) return Kind::common; // hiragana
        return in(t, 0x4F, 0x9A) ? Kind::neutral : Kind::other; // full-width digits, Latin
    }
    if (b == 0x83) return in(t, 0x40, 0x96) ? Kind::common : Kind::other; // katakana, Greek
    // Lead and trail are compared as one number: 93 FA becomes 0x93FA and is common, while 98 73
    // lies just past the end and is other.
    return in(b << 8 | t, 0x889F, 0x9872) ? Kind::common : Kind::other; // first-level kanji
}

Kind euc_jp(const unsigned char* p, std::size_t n, std::size_t& at) {
    const unsigned b = p[at++];
    if (b < 0x80) return Kind::ascii;
    if (b == 0x8E) { // half-width katakana
        if (at >= n || !in(p[at], 0xA1, 0xDF)) return Kind::invalid;
        ++at;
        return Kind::other;
    }
    if (b == 0x8F) { // JIS X 0212
        if (at + 1 >= n || !in(p[at], 0xA1, 0xFE) || !in(p[at + 1], 0xA1, 0xFE)) return Kind::invalid;
        at += 2;
        return Kind::other;
    }
    if (!in(b, 0xA1, 0xFE) || at >= n || !in(p[at], 0xA1, 0xFE)) return Kind::invalid;
    const unsigned t = p[at++];
    if (b <= 0xA3) return Kind::neutral;
    if (b == 0xA4 || b == 0xA5) return Kind::common; // kana
    return in(b << 8 | t, 0xB0A1, 0xCFD3) ? Kind::common : Kind::other;
}

Kind gb18030(const unsigned char* p, std::size_t n, std::size_t& at) {
    const unsigned b = p[at++];
    if (b < 0x80) return Kind::ascii;
    if (!in(b, 0x81, 0xFE) || at >= n) return Kind::invalid;
    const unsigned t = p[at++];
    // A digit in second place is what tells a four-byte character from a two-byte one, whose
    // second byte starts at 0x40.
    if (in(t, 0x30, 0x39)) { // four bytes
        if (at + 1 >= n || !in(p[at], 0x81, 0xFE) || !in(p[at + 1], 0x30, 0x39)) return Kind::invalid;
        at += 2;
        return Kind::other;
    }
    if (!(in(t, 0x40, 0x7E) || in(t, 0x80, 0xFE))) return Kind::invalid;
    if (t >= 0xA1 && b <= 0xA3) return Kind::neutral;
    // D6 D0 counts as common, but D6 40 is other: a trail byte below 0xA1 keeps a pair out of both
    // zones.
    return t >= 0xA1 && in(b, 0xB0, 0xD7) ? Kind::common : Kind::other;
}

Kind big5(const unsigned char* p, std::size_t n, std::size_t& at) {
    const unsigned b = p[at++];
    if (b < 0x80) return Kind::ascii;
    if (!in(b, 0xA1, 0xF9) || at >= n) return Kind::invalid;
    const unsigned t = p[at++];
    if (!(in(t, 0x40, 0x7E) || in(t, 0xA1, 0xFE))) return Kind::invalid;
    if (b <= 0xA3) return Kind::neutral;
    return in(b << 8 | t, 0xA440, 0xC67E) ? Kind::common : Kind::other;
}

Kind euc_kr(const unsigned char* p, std::size_t n, std::size_t& at) {
    const unsigned b = p[at++];
    if (b < 0x80) return Kind::ascii;
    if (!in(b, 0x81, 0xFE) || at >= n) return Kind::invalid;
    const unsigned t = p[at++];
    // Trail bytes include the ASCII letters but not the signs between them, so B0 5B is invalid.
    if (!(in(t, 0x41, 0x5A) || in(t, 0x61, 0x7A) || in(t, 0x81, 0xFE))) return Kind::invalid;
    if (t >= 0xA1 && b <= 0xA3) return Kind::neutral;
    return t >= 0xA1 && in(b, 0xB0, 0xC8) ? Kind::common : Kind::other; // KS X 1001 hangul
}

} // namespace

const char* cjk_table_name(CjkTable table) {
    switch (table) {
    case CjkTable::shift_jis: return "SHIFT_JIS";
    case CjkTable::euc_jp: return "EUC-JP";
    case CjkTable::gb18030: return "GB18030";
    case CjkTable::big5: return "BIG5";
    case CjkTable::euc_kr: return "UHC";
    }
    return "";
}

// The match is exact, case included, and `table` is untouched when it fails. Aliases fold
// together: "EUC-KR" gives euc_kr, which cjk_table_name() reports as "UHC".
bool cjk_table_of(const char* name, CjkTable& table) {
    static const struct { const char* name; CjkTable table; } known[] = {
        {"SHIFT_JIS", CjkTable::shift_jis}, {"CP932", CjkTable::shift_jis},
        {"EUC-JP", CjkTable::euc_jp},       {"GB18030", CjkTable::gb18030},
        {"BIG5", CjkTable::big5},           {"UHC", CjkTable::euc_kr},
        {"EUC-KR", CjkTable::euc_kr}};
    for (const auto& k : known) {
        if (std::strcmp(k.name, name) == 0) {
            table = k.table;
            return true;
        }
    }
    return false;
}

// One invalid character ends the walk with valid false, so the counts then cover just the part
// before it. ASCII and neutral characters add to neither count, so they don't sway the shares
// charset() compares.
ZoneCount cjk_zones(const char* bytes, std::size_t length, CjkTable table) {
    Kind (*walk)(const unsigned char*, std::size_t, std::size_t&) = shift_jis;
    switch (table) {
    case CjkTable::shift_jis: walk = shift_jis; break;
    case CjkTable::euc_jp: walk = euc_jp; break;
    case CjkTable::gb18030: walk = gb18030; break;
    case CjkTable::big5: walk = big5; break;
    case CjkTable::euc_kr: walk = euc_kr; break;
    }
    ZoneCount count;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t at = 0; at < length;) {
        switch (walk(p, length, at)) {
        case Kind::common: ++count.common; break;
        case Kind::other: ++count.other; break;
        case Kind::invalid: count.valid = false; return count;
        default: break;
        }
    }
    return count;
}

// Values with fewer than two bytes from 0x80 up are left out of values_ too, so they don't weigh
// in the half-of-values test of charset(). The rest are tried in every table, and a table gains
// counts only from values it reads to the end.
void ZoneTally::add(const char* bytes, std::size_t length) {
    std::size_t high = 0;
    for (std::size_t i = 0; i < length && high < 2; ++i) high += static_cast<unsigned char>(bytes[i]) >= 0x80;
    if (high < 2) return;
    ++values_;
    for (int t = 0; t < kCjkTables; ++t) {
        const ZoneCount zones = cjk_zones(bytes, length, static_cast<CjkTable>(t));
        if (!zones.valid) continue;
        ++reads_[t];
        common_[t] += zones.common;
        other_[t] += zones.other;
    }
}

const char* ZoneTally::charset() const {
    int best = -1;
    for (int t = 0; t < kCjkTables; ++t) {
        // At least half of the values must read: with 5 values, 2 readings give 4 < 5 and the
        // table is passed over, while 3 are enough.
        if (reads_[t] == 0 || 2 * reads_[t] < values_) continue;
        const std::size_t all = common_[t] + other_[t];
        // With 10 counted characters, 9 common ones make a table a candidate, 6 to 8 make it a
        // rival that leaves the whole tally unnamed, and 5 or fewer are ignored. A lone common
        // character gives 2 > 1 and also ends in nullptr, because a candidate needs at least two.
        if (10 * common_[t] >= 9 * all && common_[t] >= 2) {
            if (best >= 0) return nullptr; // two tables read the values alike
            best = t;
        } else if (2 * common_[t] > all) {
            return nullptr;
        }
    }
    return best < 0 ? nullptr : cjk_table_name(static_cast<CjkTable>(best));
}

// A single value is judged by the same rules, so a table has to read all of it to be named.
Charset zoned_charset(const char* bytes, std::size_t length) {
    ZoneTally tally;
    tally.add(bytes, length);
    const char* named = tally.charset();
    return named == nullptr ? kNoCharset : charset_code(named);
}

} // namespace lorvane
