// toUTF8File()'s quick judgement (see file_quick_judge.h).
#include "file_quick_judge.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

#include "odd_spots.h"
#include "unicode_classes.h"
#include "short_text_model.h"
#include "short_value.h"

namespace lorvane {

namespace {

// How much more plausible (natural log units, less 3 per odd spot as
// reading_figure() weighs) the reading taken must be than every other, at
// the least and per letter pair weighed; and how plausible it must be per
// letter pair, as text of some language, to be taken at all.
constexpr double kLeastMargin = 12.0;
constexpr double kMarginPerPair = 0.25;
constexpr double kLeastPlausibility = -6.5;
// The letter pairs a reading of bytes that may be CJK must weigh.
constexpr double kLeastCjkPairs = 200;
// Other readings with more odd spots than this are not weighed: their
// figure lies far below a clean reading's.
constexpr int kRivalOddSpots = 4;
// Bytes of the excerpt a candidate's reading is first looked at in.
constexpr std::size_t kFirstLook = 128;
// The second look (after the detector): what an odd spot costs a reading
// there, where a capital or a box inside a word is the plainest sign of a
// misreading, and how much more plausible, on the words read differently,
// its best reading must be than the detector's to be taken.
constexpr double kSecondOddCost = 12.0;
constexpr double kSecondMargin = 6.0;
// Where the detector's reading has no more odd spots there than the best,
// only the letters speak against it, and a few words of them can mislead
// ("Įrašyti" reads as well as "Áraðyti"): then the lead must be this big.
constexpr double kSecondLettersLead = 40.0;
// How plausible per letter pair the best reading must be there (less than
// judge() asks: the detector's reading is compared with it only where the
// two differ). And the lean per letter pair towards the Western charsets
// in choosing the best reading, the most common text of all: languages the
// letter model knows little (Afrikaans "lêer") otherwise read best in some
// Baltic or Central European charset by a unit or less per pair.
constexpr double kSecondLeastPlausibility = -9.0;
constexpr double kWesternLean = 1.0;
// A charset weighed by the second look alone: Ukrainian, which the
// detector names KOI8-R, reading its і ї є ґ as box drawing.
constexpr const char* kSecondLookOnly[] = {"KOI8-U"};


// The multi-byte CJK layouts, by their byte ranges alone.
enum class Layout { euc_jp, euc_tw, gb18030, big5, uhc, shift_jis };
constexpr Layout kLayouts[] = {Layout::euc_jp, Layout::euc_tw, Layout::gb18030,
                               Layout::big5,   Layout::uhc,    Layout::shift_jis};

inline bool in(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

// Whether `bytes` are well formed in `layout`, and how many of their
// non-ASCII bytes are in characters that look like CJK text's: two bytes of
// 0x80 or more.
bool well_formed(Layout layout, const unsigned char* bytes, std::size_t length,
                 std::size_t& cjk_bytes) {
    cjk_bytes = 0;
    std::size_t i = 0;
    while (i < length) {
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The bytes of the character that starts here, and whether its
        // later bytes fit; a character cut off by the end is allowed.
        std::size_t size = 0;
        bool fits = true;
        const auto at = [&](std::size_t k) -> int { return i + k < length ? bytes[i + k] : -1; };
        // The byte k places on must lie in one of the ranges [lo, hi] given.
        const auto fit = [&](std::size_t k, std::initializer_list<unsigned> ranges) {
            const int b = at(k);
            if (b < 0) return;
            bool inside = false;
            for (auto r = ranges.begin(); r != ranges.end(); r += 2)
                inside = inside || in(static_cast<unsigned char>(b), r[0], r[1]);
            fits = fits && inside;
        };
        switch (layout) {
        case Layout::euc_jp:
            if (c == 0x8E) { size = 2; fit(1, {0xA1, 0xDF}); }
            else if (c == 0x8F) { size = 3; fit(1, {0xA1, 0xFE}); fit(2, {0xA1, 0xFE}); }
            else if (in(c, 0xA1, 0xFE)) { size = 2; fit(1, {0xA1, 0xFE}); }
            else return false;
            break;
        case Layout::euc_tw:
            if (c == 0x8E) {
                size = 4;
                fit(1, {0xA1, 0xB0}); fit(2, {0xA1, 0xFE}); fit(3, {0xA1, 0xFE});
            } else if (in(c, 0xA1, 0xFE)) { size = 2; fit(1, {0xA1, 0xFE}); }
            else return false;
            break;
        case Layout::gb18030:
            if (!in(c, 0x81, 0xFE)) return false;
            if (at(1) >= 0x30 && at(1) <= 0x39) {
                size = 4; fit(2, {0x81, 0xFE}); fit(3, {0x30, 0x39});
            } else {
                size = 2; fit(1, {0x40, 0x7E, 0x80, 0xFE});
            }
            break;
        case Layout::big5:
            if (!in(c, 0x81, 0xFE)) return false;
            size = 2; fit(1, {0x40, 0x7E, 0xA1, 0xFE});
            break;
        case Layout::uhc:
            if (!in(c, 0x81, 0xFE)) return false;
            size = 2; fit(1, {0x41, 0x5A, 0x61, 0x7A, 0x81, 0xFE});
            break;
        case Layout::shift_jis:
            if (in(c, 0xA1, 0xDF)) { // a half-width kana alone, or text of KOI8-R
                ++i;
                continue;
            }
            if (!in(c, 0x81, 0x9F) && !in(c, 0xE0, 0xFC)) return false;
            size = 2; fit(1, {0x40, 0x7E, 0x80, 0xFC});
            break;
        }
        if (!fits) return false;
        bool high = true;
        for (std::size_t k = 1; k < size && i + k < length; ++k) high = high && bytes[i + k] >= 0x80;
        if (high) cjk_bytes += std::min(size, length - i);
        i += size;
    }
    return true;
}

inline bool is_ascii_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The letter pairs the model weighs in a reading: those with a non-ASCII
// side, the reading's ends counted as breaks (see short_text_model.h).
std::size_t weighed_pairs(const std::vector<std::uint32_t>& points) {
    std::size_t count = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i <= n; ++i) {
        const bool left = i >= 1 && points[i - 1] > 127;
        const bool right = i < n && points[i] > 127;
        count += left || right;
    }
    return count;
}

// Where two readings of the same bytes, character by character, read a
// non-ASCII sign (a symbol, box, punctuation or space, quotes aside) in one
// and a letter in the other: one more spot for the reading of the sign, as
// "”\u00a0©«" for the Cyrillic word an IBM866 file reads. Readings of
// unlike length are not compared so.
void count_signs_for_letters(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b, int& in_a, int& in_b) {
    if (a.size() != b.size()) return;
    const auto sign = [](std::uint32_t point, CharClass kind) {
        return point > 127 && (kind == CharClass::symbol || kind == CharClass::punctuation);
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const CharClass ka = char_info(a[i]).kind, kb = char_info(b[i]).kind;
        if (sign(a[i], ka) && is_letter(kb)) ++in_a;
        if (sign(b[i], kb) && is_letter(ka)) ++in_b;
    }
}

// What a byte that a charset does not read is taken as.
constexpr CharClass kUnread = static_cast<CharClass>(0xFF);

} // namespace

bool may_be_cjk(const unsigned char* bytes, std::size_t length) {
    std::size_t high = 0;
    for (std::size_t i = 0; i < length; ++i) high += bytes[i] >= 0x80;
    for (Layout layout : kLayouts) {
        std::size_t cjk_bytes = 0;
        if (well_formed(layout, bytes, length, cjk_bytes) && 2 * cjk_bytes >= high) return true;
    }
    return false;
}

struct QuickJudge::Candidate {
    Charset code = kNoCharset; // named when taken
    Charset own = kNoCharset;  // the charset of `reader`
    bool iso_named = false;    // `code` is an ISO-8859 name the detector prefers
    bool western = false;      // `own` is WINDOWS-1252, ISO-8859-1 or -15
    bool second_only = false;  // weighed by second_look() only
    void restore() {
        code = own;
        // (ISO-8859-8 is the detector's name for Hebrew in visual order.)
        const char* name = charset_name(own);
        iso_named = std::strncmp(name, "ISO-8859-", 9) == 0 && std::strcmp(name, "ISO-8859-8") != 0;
    }
    std::unique_ptr<CharsetReader> reader;
    // For a charset read byte by byte: the class and script of what each
    // byte reads as (kUnread: nothing), which count odd spots of the kinds
    // one letter and its neighbours make without reading the bytes.
    bool by_byte = false;
    CharClass kind[256];
    int script[256];
    std::vector<std::uint32_t> points; // the reading of the excerpt
    int odd = 0;
    double figure = 0;
    double plausible = 0; // the letter model's figure alone (second look)
    double pairs = 0;     // the letter pairs it weighs (second look)
    bool near = false; // weighed on the whole, and no earlier reading is alike
};

QuickJudge::QuickJudge() = default;
QuickJudge::~QuickJudge() = default;

void QuickJudge::open() {
    const std::size_t extra = sizeof(kSecondLookOnly) / sizeof(kSecondLookOnly[0]);
    for (std::size_t k = 0; k < kSingleByteCandidateCount + extra; ++k) {
        std::unique_ptr<Candidate> c(new Candidate());
        c->second_only = k >= kSingleByteCandidateCount;
        const char* name = c->second_only ? kSecondLookOnly[k - kSingleByteCandidateCount]
                                          : kSingleByteCandidates[k];
        c->own = charset_code(name);
        c->western = std::strcmp(name, "WINDOWS-1252") == 0 ||
                     std::strcmp(name, "ISO-8859-1") == 0 || std::strcmp(name, "ISO-8859-15") == 0;
        c->restore();
        c->reader.reset(new CharsetReader(name));
        if (!c->reader->usable()) continue;
        c->by_byte = c->reader->single_byte();
        for (int b = 0; c->by_byte && b < 256; ++b) {
            const char byte = static_cast<char>(b);
            c->kind[b] = kUnread;
            c->script[b] = 0;
            if (!c->reader->read_points(&byte, 1, scratch_, c->points) || c->points.size() != 1)
                continue;
            const CharInfo info = char_info(c->points[0]);
            c->kind[b] = info.kind;
            c->script[b] = info.script;
        }
        candidates_.push_back(std::move(c));
    }
}

// The words that hold non-ASCII bytes, each with the byte on either side,
// into excerpt_: all that the letter model and the odd spots look at in a
// single-byte reading, since those charsets read ASCII bytes as ASCII.
// False for bytes the judgement leaves to the detector: NUL, escapes and
// other controls, and the "~{" of HZ.
bool QuickJudge::excerpt(const unsigned char* bytes, std::size_t length) {
    excerpt_.clear();
    std::size_t word = 0; // where the current word starts
    bool high = false;    // whether it holds a non-ASCII byte
    for (std::size_t i = 0; i <= length; ++i) {
        const unsigned char c = i < length ? bytes[i] : ' ';
        if (c < 0x20 ? c != '\t' && c != '\n' && c != '\r' : c == 0x7F) return false;
        if (c == '~' && i + 1 < length && bytes[i + 1] == '{') return false;
        if (c >= 0x80) {
            high = true;
            continue;
        }
        if (is_ascii_letter(c)) continue;
        if (high) {
            const std::size_t from = word > 0 ? word - 1 : 0;
            const std::size_t to = std::min(i + 1, length);
            excerpt_.push_back('\n');
            excerpt_.append(reinterpret_cast<const char*>(bytes) + from, to - from);
            excerpt_.push_back('\n');
        }
        word = i + 1;
        high = false;
    }
    return true;
}

// The odd spots of rules 1 to 4 (odd_spots.h: controls, case and script
// changes) in candidate `c`'s reading of `length` bytes, counted from its
// byte tables: no more than odd_spots() counts in the reading, and the
// count stops once past `most`. -1 when the charset does not read a byte.
int QuickJudge::case_spots(const Candidate& c, const unsigned char* bytes, std::size_t length,
                           int most) {
    int odd = 0;
    for (std::size_t i = 0; i < length && odd <= most; ++i) {
        const CharClass k = c.kind[bytes[i]];
        if (k == kUnread) return -1;
        if (k == CharClass::control) ++odd;
        if (i + 1 >= length) continue;
        const CharClass next = c.kind[bytes[i + 1]];
        if (k == CharClass::lower && next == CharClass::upper) ++odd;
        const int a = c.script[bytes[i]], b = c.script[bytes[i + 1]];
        if (a > 0 && b > 0 && a != b && is_letter(k) && is_letter(next)) ++odd;
        if (i + 2 < length && k == CharClass::upper && next == CharClass::upper &&
            c.kind[bytes[i + 2]] == CharClass::lower)
            ++odd;
    }
    return odd;
}

Charset QuickJudge::judge(const unsigned char* bytes, std::size_t length) {
    if (!excerpt(bytes, length) || excerpt_.empty()) return kNoCharset;
    if (candidates_.empty()) open();
    // The first words of the excerpt (cut at a word's end, or inside a
    // long word of a text written without spaces) weigh every candidate;
    // only those that come near the best there are weighed on the whole.
    std::size_t first = std::min(excerpt_.size(), kFirstLook);
    while (first < excerpt_.size() && first < 2 * kFirstLook && excerpt_[first - 1] != '\n')
        ++first;
    const std::size_t count = candidates_.size();
    for (auto& c : candidates_) c->restore(); // names swapped by the last judgement
    const double none = -std::numeric_limits<double>::infinity();
    double lead = none;
    for (std::size_t k = 0; k < count; ++k) {
        Candidate& c = *candidates_[k];
        c.near = false;
        if (c.second_only) continue;
        if (c.by_byte) {
            const int spots = case_spots(
                c, reinterpret_cast<const unsigned char*>(excerpt_.data()), first, kRivalOddSpots);
            if (spots < 0 || spots > kRivalOddSpots) continue;
        }
        if (!c.reader->read_points(excerpt_.data(), first, scratch_, c.points)) continue;
        // A reading alike an earlier one there weighs the same.
        std::size_t j = 0;
        while (j < k && !(candidates_[j]->near && candidates_[j]->points == c.points)) ++j;
        if (j < k) {
            c.odd = candidates_[j]->odd;
            c.figure = candidates_[j]->figure;
        } else {
            c.odd = odd_spots(c.points);
            if (c.odd > kRivalOddSpots) continue;
            c.figure = reading_figure(c.points, c.odd);
        }
        c.near = true;
        if (c.odd == 0) lead = std::max(lead, c.figure);
    }
    if (lead == none) return kNoCharset;
    double lead_pairs = 0;
    for (std::size_t k = 0; k < count; ++k)
        if (candidates_[k]->near && candidates_[k]->odd == 0 && candidates_[k]->figure == lead)
            lead_pairs = static_cast<double>(weighed_pairs(candidates_[k]->points));
    // Those near the lead are read on the whole (alike readings are one).
    const bool whole = first == excerpt_.size();
    std::size_t finalists = 0;
    int last = -1;
    for (std::size_t k = 0; k < count; ++k) {
        Candidate& c = *candidates_[k];
        if (!c.near) continue;
        c.near = c.figure >= lead - kLeastMargin;
        if (c.near && !whole)
            c.near = c.reader->read_points(excerpt_.data(), excerpt_.size(), scratch_, c.points);
        for (std::size_t j = 0; j < k && c.near; ++j) {
            Candidate& earlier = *candidates_[j];
            if (!earlier.near || earlier.points != c.points) continue;
            c.near = false;
            if (c.iso_named && !earlier.iso_named && !earlier.western) {
                // Alike readings take the first ISO name, as the detector
                // names Greek, Turkish or Central European text (but
                // Western text WINDOWS-1252): Polish read alike in
                // ISO-8859-2 and ISO-8859-16 is named ISO-8859-2.
                std::swap(earlier.code, c.code);
                std::swap(earlier.iso_named, c.iso_named);
            }
        }
        if (c.near && !whole) {
            c.odd = odd_spots(c.points);
            c.near = c.odd <= kRivalOddSpots;
        }
        if (!c.near) continue;
        ++finalists;
        last = static_cast<int>(k);
    }
    int best = -1;
    double best_figure = none, rival = none, pairs = lead_pairs;
    if (finalists == 1) {
        // Every other reading fell behind on the first words, or reads the
        // whole with odd spots: the first words' figures stand.
        if (candidates_[static_cast<std::size_t>(last)]->odd == 0) {
            best = last;
            best_figure = lead;
        }
    } else {
        for (std::size_t k = 0; k < count; ++k) {
            Candidate& c = *candidates_[k];
            if (!c.near) continue;
            if (!whole) c.figure = reading_figure(c.points, c.odd);
            if (c.odd == 0 && c.figure > best_figure) {
                if (best >= 0) rival = std::max(rival, best_figure);
                best = static_cast<int>(k);
                best_figure = c.figure;
            } else {
                rival = std::max(rival, c.figure);
            }
        }
        if (best >= 0)
            pairs = static_cast<double>(weighed_pairs(candidates_[static_cast<std::size_t>(best)]->points));
    }
    if (best < 0) return kNoCharset;
    if (best_figure < kLeastPlausibility * pairs) return kNoCharset;
    if (rival > none && best_figure - rival < std::max(kLeastMargin, kMarginPerPair * pairs))
        return kNoCharset;
    // Bytes that CJK text may be are taken only when a reading without an
    // odd spot is long enough not to be one by chance: no CJK text of the
    // sample texts reads so in any single-byte charset.
    if (pairs < kLeastCjkPairs && may_be_cjk(bytes, length)) return kNoCharset;
    return candidates_[static_cast<std::size_t>(best)]->code;
}

bool QuickJudge::differing_words(Candidate& a, Candidate& b, std::vector<std::uint32_t>& in_a,
                                 std::vector<std::uint32_t>& in_b) {
    in_a.clear();
    in_b.clear();
    std::vector<std::uint32_t> word_a, word_b;
    std::size_t from = 0;
    while (from < excerpt_.size()) {
        std::size_t to = excerpt_.find('\n', from);
        if (to == std::string::npos) to = excerpt_.size();
        if (to > from) {
            const char* word = excerpt_.data() + from;
            if (!a.reader->read_points(word, to - from, scratch_, word_a) ||
                !b.reader->read_points(word, to - from, scratch_, word_b))
                return false;
            if (word_a != word_b) {
                in_a.insert(in_a.end(), word_a.begin(), word_a.end());
                in_b.insert(in_b.end(), word_b.begin(), word_b.end());
                in_a.push_back('\n');
                in_b.push_back('\n');
            }
        }
        from = to + 1;
    }
    return !in_a.empty();
}

Charset QuickJudge::second_look(const unsigned char* bytes, std::size_t length, Charset named) {
    if (named == kNoCharset || !excerpt(bytes, length) || excerpt_.empty()) return named;
    if (candidates_.empty()) open();
    // Only a single-byte charset of the candidates is second-guessed.
    Candidate* given = nullptr;
    for (auto& held : candidates_) {
        held->restore();
        if (held->own == named) given = held.get();
    }
    if (!given) return named;
    // Each candidate weighs the first words (some 512 bytes of them); those
    // that come within reach of the best there weigh the whole. A reading
    // alike an earlier one weighs the same. Ties go to the earlier one.
    std::size_t first = std::min(excerpt_.size(), 4 * kFirstLook);
    while (first < excerpt_.size() && excerpt_[first - 1] != '\n') ++first;
    const std::size_t count = candidates_.size();
    const auto weigh = [&](std::size_t k, std::size_t size) {
        Candidate& c = *candidates_[k];
        c.near = c.reader->read_points(excerpt_.data(), size, scratch_, c.points);
        if (!c.near) return;
        for (std::size_t j = 0; j < k; ++j) {
            const Candidate& earlier = *candidates_[j];
            if (!earlier.near || earlier.points != c.points) continue;
            c.odd = earlier.odd;
            c.plausible = earlier.plausible;
            c.figure = earlier.figure - (earlier.western ? kWesternLean * earlier.pairs : 0);
            c.pairs = earlier.pairs;
            if (c.western) c.figure += kWesternLean * c.pairs;
            return;
        }
        c.odd = odd_spots(c.points);
        c.plausible = short_text::plausibility(c.points);
        c.pairs = static_cast<double>(weighed_pairs(c.points));
        c.figure = c.plausible - kSecondOddCost * c.odd + (c.western ? kWesternLean * c.pairs : 0);
    };
    const double none = -std::numeric_limits<double>::infinity();
    double lead_first = none;
    for (std::size_t k = 0; k < count; ++k) {
        weigh(k, first);
        if (candidates_[k]->near) lead_first = std::max(lead_first, candidates_[k]->figure);
    }
    Candidate* best = nullptr;
    double best_score = none;
    for (std::size_t k = 0; k < count; ++k) {
        Candidate& c = *candidates_[k];
        if (!c.near) continue;
        if (first < excerpt_.size()) {
            if (&c != given && c.figure < lead_first - kSecondLettersLead) {
                c.near = false;
                continue;
            }
            weigh(k, excerpt_.size());
            if (!c.near) continue;
        }
        if (c.figure > best_score) {
            best = &c;
            best_score = c.figure;
        }
    }
    if (!best || best == given) return named;
    if (given->near && given->points == best->points) return named;
    if (reading_figure(best->points, best->odd) < kSecondLeastPlausibility * best->pairs)
        return named;
    // (Bytes that may be CJK text need no guard here: the detector, which
    // weighs those charsets, has named a single-byte one.)
    if (given->near) {
        // Odd spots and words both readings share say nothing between them.
        std::vector<std::uint32_t> in_best, in_given;
        if (!differing_words(*best, *given, in_best, in_given)) return named;
        int odd_best = odd_spots(in_best), odd_given = odd_spots(in_given);
        count_signs_for_letters(in_best, in_given, odd_best, odd_given);
        if (odd_best > odd_given) return named;
        const double lead = short_text::plausibility(in_best) - kSecondOddCost * odd_best -
                            (short_text::plausibility(in_given) - kSecondOddCost * odd_given);
        if (lead < (odd_given > odd_best ? kSecondMargin : kSecondLettersLead)) return named;
    }
    // Of readings alike, the name the detector gives such text (as judge()).
    if (!best->iso_named && !best->western)
        for (auto& held : candidates_)
            if (held->near && held->iso_named && held->points == best->points) return held->code;
    return best->code;
}

} // namespace lorvane
