// Which repaired characters are plausible and which neighbours natural,
// as the repair rule of fixMojibake() judges them.
#include "mojibake_letters.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace lorvane {
namespace mojibake {

// The repair fields of the one Unicode table, copied when the library is
// loaded.
const CharTable kChars = CharTable::get();

namespace {

// Whether plausible_by_ranges(c, previous) asks what `previous` is.
bool asks_previous(char32_t c) {
    return (c >= 0x300 && c < 0x370) || (c >= 0x5B0 && c <= 0x5C7) || (c >= 0x64B && c <= 0x65F) ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

const std::uint8_t* plausible_table() {
    static std::uint8_t table[kPlausibleLookedUp];
    for (char32_t c = 0; c < kPlausibleLookedUp; ++c)
        table[c] = asks_previous(c) ? 2 : plausible_by_ranges(c, 0) ? 1 : 0;
    return table;
}

} // namespace

const std::uint8_t* const kPlausibleBelow = plausible_table();

namespace {

// The capital of a small Latin letter beyond ASCII (itself for others).
char32_t upper_latin(char32_t c) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0xDF) return 0x1E9E;
    if (c == 0x259) return 0x18F;
    if (c == 0x131) return 0x49;  // ı, whose capital is ASCII I
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    if (c == 0x1B0) return 0x1AF;
    if ((c >= 0x100 && c < 0x180) || (c >= 0x1A0 && c < 0x250) || (c >= 0x1E00 && c < 0x1F00))
        return (c & 1) ? c - 1 : c;
    return c;
}

} // namespace

namespace {

// The letters of each alphabet latin_languages() knows, in both cases, with
// the bits of the languages that hold them, sorted by code point.
std::vector<std::pair<char32_t, std::uint32_t>> latin_letters() {
    const char32_t* alphabets[] = {
        U"\u00e0\u00e2\u00e6\u00e7\u00e9\u00e8\u00ea\u00eb\u00ee\u00ef\u00f4\u0153\u00f9\u00fb\u00fc\u00ff",                  // French
        U"\u00e4\u00f6\u00fc\u00df",                                // German
        U"\u00e1\u00e9\u00ed\u00f3\u00fa\u00f1\u00fc",                             // Spanish
        U"\u00e1\u00e2\u00e3\u00e0\u00e7\u00e9\u00ea\u00ed\u00f3\u00f4\u00f5\u00fa",                        // Portuguese
        U"\u00e0\u00e8\u00e9\u00ec\u00ed\u00f2\u00f3\u00f9\u00fa",                           // Italian
        U"\u00e0\u00e8\u00e9\u00ed\u00ef\u00f2\u00f3\u00fa\u00fc\u00e7",                          // Catalan
        U"\u00e9\u00eb\u00ef\u00f6\u00fc\u00e8\u00e1\u00f3\u0133",                           // Dutch
        U"\u00e5\u00e4\u00f6\u00e6\u00f8\u00e9\u00fc",                             // Swedish, Norwegian, Danish
        U"\u00e1\u00f0\u00e9\u00ed\u00f3\u00fa\u00fd\u00fe\u00e6\u00f6",                          // Icelandic, Faroese
        U"\u00e4\u00f6\u00e5\u00f5\u00fc\u0161\u017e",                             // Finnish, Estonian
        U"\u00e1\u00e9\u00ed\u00f3\u00f6\u0151\u00fa\u00fc\u0171",                           // Hungarian
        U"\u00e7\u011f\u0131\u00f6\u015f\u00fc\u00e2\u00ee\u00fb\u0259",                          // Turkish, Azerbaijani
        U"\u0103\u00e2\u00ee\u0219\u021b\u015f\u0163",                             // Romanian
        U"\u00e1\u010d\u010f\u00e9\u011b\u00ed\u0148\u00f3\u0159\u0161\u0165\u00fa\u016f\u00fd\u017e",                     // Czech
        U"\u00e1\u010d\u010f\u00e9\u00ed\u013a\u013e\u0148\u00f3\u00f4\u0155\u0161\u0165\u00fa\u00fd\u017e",                    // Slovak
        U"\u0105\u0107\u0119\u0142\u0144\u00f3\u015b\u017a\u017c",                           // Polish
        U"\u0101\u010d\u0113\u0123\u012b\u0137\u013c\u0146\u0161\u016b\u017e",                         // Latvian
        U"\u0105\u010d\u0119\u0117\u012f\u0161\u0173\u016b\u017e",                           // Lithuanian
        U"\u010d\u0107\u0111\u0161\u017e",                               // Croatian, Slovenian, Bosnian
        U"\u00e0\u00e1\u00e2\u00e3\u00e8\u00e9\u00ea\u00ec\u00ed\u00f2\u00f3\u00f4\u00f5\u00f9\u00fa\u00fd\u0103\u0111\u0129\u0169\u01a1\u01b0\u1ea1\u1ea3\u1ea5\u1ea7\u1ea9\u1eab\u1ead\u1eaf\u1eb1\u1eb3\u1eb5\u1eb7\u1eb9\u1ebb\u1ebd\u1ebf\u1ec1\u1ec3\u1ec5\u1ec7\u1ec9\u1ecb\u1ecd\u1ecf\u1ed1\u1ed3\u1ed5\u1ed7\u1ed9\u1edb\u1edd\u1edf\u1ee1\u1ee3\u1ee5\u1ee7\u1ee9\u1eeb\u1eed\u1eef\u1ef1\u1ef3\u1ef5\u1ef7\u1ef9",  // Vietnamese
        U"\u00e2\u00ea\u00ee\u00f4\u00fb\u0175\u0177\u00ef\u00eb",                           // Welsh
        U"\u010b\u0121\u0127\u017c\u00e0\u00e8\u00ec\u00f2\u00f9",                           // Maltese
        U"\u0109\u011d\u0125\u0135\u015d\u016d",                              // Esperanto
        U"\u00eb\u00e7",                                  // Albanian
    };
    std::vector<std::pair<char32_t, std::uint32_t>> entries;
    for (std::size_t bit = 0; bit < sizeof alphabets / sizeof alphabets[0]; ++bit) {
        for (const char32_t* p = alphabets[bit]; *p; ++p) {
            const std::uint32_t mask = 1u << bit;
            entries.emplace_back(*p, mask);
            entries.emplace_back(upper_latin(*p), mask);
        }
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::pair<char32_t, std::uint32_t>> merged;
    for (const auto& e : entries) {
        if (!merged.empty() && merged.back().first == e.first) merged.back().second |= e.second;
        else merged.push_back(e);
    }
    return merged;
}

// latin_languages() as a direct table. Every letter of the alphabets
// above lies below kLatinLettersBelow (the last, Vietnamese, end at U+1EF9).
const std::uint32_t* latin_languages_table() {
    static std::uint32_t table[kLatinLettersBelow];
    for (const auto& e : latin_letters())
        if (e.first < kLatinLettersBelow) table[e.first] = e.second;
    return table;
}

} // namespace

const std::uint32_t* const kLatinLanguagesBelow = latin_languages_table();

bool rare_letter(char32_t c) {
    // CJK extension A and compatibility ideographs, bopomofo, the
    // compatibility jamo and squared forms beside kana, Hangul and the
    // common ideographs.
    if ((c >= 0x3100 && c < 0x3200) || (c >= 0x3300 && c < 0x4DC0) || (c >= 0xF900 && c < 0xFB00))
        return true;
    switch (c) {
    case 0x10E: case 0x10F:  // Ď ď
    case 0x11C: case 0x11D: case 0x108: case 0x109: case 0x124: case 0x125:
    case 0x134: case 0x135: case 0x15C: case 0x15D: case 0x16C: case 0x16D:  // Esperanto
    case 0x14C: case 0x14D: case 0x14E: case 0x14F:  // Ō ō Ŏ ŏ
    case 0x400: case 0x450: case 0x40D: case 0x45D:  // Ѐ ѐ Ѝ ѝ
    case 0x390:  // ΐ (CE 90), beside the Π of a no-break space's CE A0
        return true;
    default:
        return false;
    }
}

namespace {

// What natural() does with a pair that is not two letters, by the classes
// of its characters alone: the rules below, in their order, worked out once
// for every pair of classes.
enum PairRule : std::uint8_t {
    kOddPair,
    kNaturalPair,
    kWordEndPair,     // natural where the letter ends its word
    kWordStartPair,   // natural where the opening mark or dash starts a word
    kQuotePair,       // a letter before "“": natural where the letter ends its word
    kSameBlockPair    // symbols: natural when of one block from U+2000 on
};

struct PairRules {
    std::uint8_t of[16][16];
    PairRules() {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) of[x][y] = rule(static_cast<RepairClass>(x), static_cast<RepairClass>(y));
    }
    static PairRule rule(RepairClass ca, RepairClass cb) {
        const bool la = is_letter(ca), lb = is_letter(cb);
        if (cb == kMark) return la || ca == kMark ? kNaturalPair : kOddPair;
        if (ca == kMark) return kNaturalPair;
        if (ca == kPunct || cb == kPunct || ca == kSpace || cb == kSpace) return kNaturalPair;
        if (ca == kDigit || cb == kDigit) return kNaturalPair;
        if (ca == kEmoji || cb == kEmoji) return kNaturalPair;
        if (ca == kApostrophe || cb == kApostrophe) return kNaturalPair;
        if (la && (cb == kClose || cb == kDash)) return kWordEndPair;
        // "“" closes what "„" opens (German, Czech, Russian, Bulgarian, ...);
        // nothing else after a letter is natural.
        if (la) return kQuotePair;
        if ((ca == kOpen || ca == kDash) && lb) return kWordStartPair;
        if ((ca == kClose || ca == kDash) && (cb == kClose || cb == kDash || cb == kOpen)) return kNaturalPair;
        if (ca == kOpen && (cb == kOpen || cb == kDash)) return kNaturalPair;
        // Symbols of one block side by side: box drawing, arrows, maths.
        if (ca == kSymbol && cb == kSymbol) return kSameBlockPair;
        return kOddPair;
    }
};
const PairRules kPairRules;

} // namespace

bool natural(char32_t before, char32_t a, char32_t b, char32_t after) {
    const RepairClass ca = classify(a);
    const RepairClass cb = classify(b);
    const bool la = is_letter(ca);
    const bool lb = is_letter(cb);
    // ASCII punctuation, digits and spaces go with anything ("[»", "(é");
    // an ellipsis goes with ASCII ("[…tronqué]").
    if ((a < 0x80 && !la) || (b < 0x80 && !lb)) return true;
    if ((a == 0x2026 && b < 0x80) || (b == 0x2026 && a < 0x80)) return true;
    // Whether a starts a word and b ends one: looked up only where a rule
    // asks, as most pairs are settled before.
    const auto word_start = [before] {
        if (before == 0) return true;
        const RepairClass c = classify(before);
        return !(is_letter(c) || c == kMark);
    };
    const auto word_end = [after] { return after == 0 || !is_letter(classify(after)); };
    // Three signs that real text sets against ASCII letters: the micro
    // sign before a unit ("µs"), the middle dot inside a word (Catalan
    // "l·l") and the multiplication sign ("%s×%s"). (Against other letters
    // they are mojibake: CP437's "µù" for 无, MAC-ROMAN's "·" of a lead.)
    if (a == 0xB5 && b < 0x80 && lb) return true;
    if ((b == 0xB7 && a < 0x80 && la && !word_end()) || (a == 0xB7 && b < 0x80 && lb && !word_start()))
        return true;
    if ((a == 0xD7 && b < 0x80) || (b == 0xD7 && a < 0x80)) return true;
    // "»" opens a quotation before a word (German, Danish: »so«). (Its
    // "«" after a word is not taken: WINDOWS-1251 reads "«" as "В«"; nor
    // "»" before other letters: MAC-ROMAN reads "ț" as "»õ".)
    if (a == 0xBB && b < 0x80 && lb && word_start()) return true;
    if (la && lb) {
        const int sa = script_of(a), sb = script_of(b);
        if (sa != sb) return scripts_meet(sa, sb);
        if (a >= 0xC0 && b >= 0xC0 && sa == 1 &&
            (latin_languages(a) & latin_languages(b)) == 0)
            return false;
        if (ca == kLower && cb == kUpper) return false;
        // A Hebrew final letter (ך ם ן ף ץ) ends its word.
        if (sa == 5 && (a == 0x5DA || a == 0x5DD || a == 0x5DF || a == 0x5E3 || a == 0x5E5))
            return false;
        if (ca == kUpper && cb == kLower) return word_start();
        return true;
    }
    switch (kPairRules.of[ca][cb]) {
    case kNaturalPair: return true;
    case kWordEndPair: return word_end();
    case kWordStartPair: return word_start();
    case kQuotePair: return b == 0x201C && word_end();
    case kSameBlockPair: return a >= 0x2000 && (a >> 7) == (b >> 7);
    default: return false;
    }
}

} // namespace mojibake
} // namespace lorvane
