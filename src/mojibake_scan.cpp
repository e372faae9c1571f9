// The first look of fixMojibake() at a value: validates it as UTF-8 and
// looks for the sequences a wrong decode of UTF-8 leaves.
#include "mojibake.h"
#include "mojibake_charsets.h"
#include "mojibake_letters.h"
#include "mojibake_utf8.h"

#include <cstdint>
#include <cstring>

namespace lorvane {
namespace mojibake {

namespace {

// The first byte from p on that is not ASCII, or end. Eight bytes are
// looked at a time; in a word that holds one, its place is the lowest set
// high bit (the first byte in memory on a little-endian machine).
inline const unsigned char* skip_ascii(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t high = word & 0x8080808080808080ULL;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (high != 0) return p + (__builtin_ctzll(high) >> 3);
#else
        if (high != 0) break;
#endif
        p += 8;
    }
    while (p < end && *p < 0x80) ++p;
    return p;
}

// Whether the bytes from p on are valid UTF-8.
bool valid_rest(const unsigned char* p, const unsigned char* end) {
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) { ++p; continue; }
        if (c >= 0xC2 && c <= 0xDF) {   // two bytes, the most common
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
            p += 2;
            continue;
        }
        char32_t cp;
        const int n = decode_one(p, end, cp);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

// Whether the sequence that `last` completes in charset k (its lead and
// first continuation bytes are the latest characters of `history`) reads
// as a character text could hold, or a layer of mojibake.
__attribute__((noinline))
bool sequence_plausible(const Tables& t, int k, const char32_t* history, const char32_t* before,
                        char32_t last) {
    unsigned char bytes[4];
    for (int n = 1; n <= 3; ++n) {
        const std::uint8_t lead = byte_of(t, k, history[n - 1]);
        const bool fits = (n == 1 && lead >= 0xC2 && lead <= 0xDF) ||
                          (n == 2 && lead >= 0xE0 && lead <= 0xEF) ||
                          (n == 3 && lead >= 0xF0 && lead <= 0xF4);
        if (!fits) continue;
        bytes[0] = lead;
        for (int j = 1; j < n; ++j) bytes[j] = byte_of(t, k, history[n - 1 - j]);
        bytes[n] = byte_of(t, k, last);
        const char32_t cp = decode_bytes(bytes, n + 1);
        if (cp == 0) return false;
        if (intermediate(t, cp)) return true;
        if (!plausible(cp, 'a')) return false;
        // A letter of another script right after an ASCII letter is no
        // repair either (MAC-ROMAN "’é" in "L’été" reads as Armenian).
        const int script = script_of(cp);
        return script == 0 || script_of(before[n - 1]) != 1 || scripts_meet(1, script);
    }
    return true;
}

} // namespace

// The tables, made when the library is loaded, so that a scan asks for
// them without the guard of a first use.
const Tables& kScanTables = tables();

Scan first_look(const char* bytes, std::size_t length, std::size_t& checked) {
    const Tables& t = kScanTables;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + length;
    // Two-byte characters (U+0080-U+07FF) are all below kMaskLimit, so
    // their masks are read straight from the direct table.
    static_assert(kMaskLimit > 0x7FF, "two-byte characters have direct masks");
    const Masks* const direct = t.masks.data();
    // Charsets in which a sequence is open, waiting for 1, 2 or 3 more
    // continuation bytes.
    std::uint8_t open1 = 0, open2 = 0, open3 = 0;
    // A suspect is told as soon as it is found; the bytes from p on are
    // left for the caller to check (the repair decodes and checks them in
    // one pass).
    const auto suspect_from = [&](const unsigned char* at) {
        checked = static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(bytes));
        return Scan::suspect;
    };
    checked = length;
    p = skip_ascii(p, end);   // a plain ASCII start
    if (p == end) return Scan::ascii;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if ((open1 & kLatinBit) && (c == ' ' || c == '?')) return suspect_from(p);
            open1 = open2 = open3 = 0;
            p = skip_ascii(p + 1, end);
            continue;
        }
        const unsigned char* const start = p;
        char32_t cp;
        Masks m;
        if (c < 0xE0) {
            if (c < 0xC2 || end - p < 2 || (p[1] & 0xC0) != 0x80) return Scan::invalid;
            cp = (static_cast<char32_t>(c & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
            m = direct[cp];
        } else if (c <= 0xED && c != 0xE2) {
            // U+0800-U+1FFF and U+3000-U+DFFF (Indic, Thai, CJK, Hangul,
            // ...): in no charset table, so only validated; every open
            // sequence ends here. (MAC-ROMAN's 0xF0 is U+E01E or U+F8FF.)
            do {
                const unsigned char d = *p;
                if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 ||
                    (d == 0xE0 && p[1] < 0xA0) || (d == 0xED && p[1] > 0x9F))
                    return Scan::invalid;
                p += 3;
            } while (p < end && *p >= 0xE0 && *p <= 0xED && *p != 0xE2);
            open1 = open2 = open3 = 0;
            continue;
        } else {
            const int n = decode_one(p, end, cp);
            if (n == 0) return Scan::invalid;
            p += n;
            m = masks_of(t, cp);
        }
        const std::uint8_t whole = open1 & m.cont;
        if (open2 & m.cont & kLatinBit) return suspect_from(p);   // a WINDOWS-1252 sequence short of one byte
        if (whole != 0) {
            // A lost byte written as U+FFFD after a WINDOWS-1252 lead.
            if (cp == kReplacement) return suspect_from(p);
            // A whole sequence counts only when the character it reads as
            // could be text (or a layer of mojibake): clean Russian "оё" is
            // KOI8-R for a Coptic letter, and no suspect. The characters
            // before this one are read back from the bytes.
            const unsigned char* const first = reinterpret_cast<const unsigned char*>(bytes);
            char32_t history[3] = {0, 0, 0};
            char32_t before[3] = {0, 0, 0};   // the ASCII character before each, if any
            const unsigned char* q = start;
            for (int h = 0; h < 3 && q > first; ++h) {
                const unsigned char* b = q - 1;
                while (b > first && (*b & 0xC0) == 0x80) --b;
                if (*b < 0x80) break;
                decode_one(b, end, history[h]);
                if (b > first && b[-1] < 0x80) before[h] = b[-1];
                q = b;
            }
            for (int k = 0; k < kCharsetCount; ++k)
                if (((whole >> k) & 1u) && sequence_plausible(t, k, history, before, cp)) return suspect_from(p);
        }
        const std::uint8_t next1 = static_cast<std::uint8_t>(m.lead2 | (open2 & m.cont));
        const std::uint8_t next2 = static_cast<std::uint8_t>(m.lead3 | (open3 & m.cont));
        open3 = m.lead4;
        open2 = next2;
        open1 = next1;
    }
    return Scan::clean;
}

Scan scan(const char* bytes, std::size_t length) {
    std::size_t checked = 0;
    const Scan seen = first_look(bytes, length, checked);
    if (seen != Scan::suspect) return seen;
    const unsigned char* const p = reinterpret_cast<const unsigned char*>(bytes);
    return valid_rest(p + checked, p + length) ? Scan::suspect : Scan::invalid;
}

bool may_hold(const char* bytes, std::size_t length) {
    return scan(bytes, length) == Scan::suspect;
}

} // namespace mojibake
} // namespace lorvane
