// What each charset of fixMojibake() makes of a character: the byte it
// gives the character (byte_of()) and whether that byte leads or continues
// a UTF-8 sequence in it (masks_of()), built once from the tables of
// mojibake_tables.cpp. Plain C++, no R headers.
#ifndef LORVANE_MOJIBAKE_CHARSETS_H
#define LORVANE_MOJIBAKE_CHARSETS_H

#include "mojibake_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace lorvane {
namespace mojibake {

constexpr int kLatin = 0;     // WINDOWS-1252, read with ISO-8859-1's C1 codes
constexpr int kCentral = 1;   // WINDOWS-1250
constexpr int kCyrillic = 2;  // WINDOWS-1251
constexpr int kKoi8 = 3;      // KOI8-R
constexpr int kMac = 4;       // MACINTOSH
constexpr int kDos = 5;       // CP437
constexpr int kTurkish = 6;   // WINDOWS-1254
constexpr std::uint8_t kLatinBit = 1u << kLatin;
constexpr char32_t kMaskLimit = 0x2600;
constexpr char32_t kReplacement = 0xFFFD;
constexpr unsigned char kLostBytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

static_assert(kCharsetCount <= 8, "the scan masks hold 8 charsets");

// Charsets whose 0x80-0xBF range holds no letter that follows one of its
// capitals in real text (only Š Œ Ž š œ ž Ÿ).
inline bool rare_continuation_letters(int charset) {
    return charset == kLatin || charset == kTurkish;
}

// The characters of bytes 0xC2 and 0xC3 (the leads of U+0080-U+00FF):
// "Â", "Ã", "Ă", "Г", "ц", "√", "├", ...
inline bool lone_marker(int charset, char32_t c) {
    switch (charset) {
    case kLatin: case kTurkish: return c == 0xC2 || c == 0xC3;
    case kCentral: return c == 0xC2 || c == 0x102;
    case kCyrillic: return c == 0x413;
    case kKoi8: return c == 0x446;
    case kMac: return c == 0xAC || c == 0x221A;
    case kDos: return c == 0x252C || c == 0x251C;
    default: return false;
    }
}

struct Masks {
    std::uint8_t lead2 = 0;  // charsets in which the character is a lead byte of 2
    std::uint8_t lead3 = 0;  // ... of 3
    std::uint8_t lead4 = 0;  // ... of 4
    std::uint8_t cont = 0;   // ... a continuation byte
};

struct Tables {
    std::array<std::array<std::uint8_t, 256>, kCharsetCount> low{};
    std::array<std::vector<std::pair<char32_t, std::uint8_t>>, kCharsetCount> high;
    std::vector<Masks> masks;                          // code points below kMaskLimit
    std::vector<std::pair<char32_t, Masks>> far_masks; // the few above it
    char32_t far_low = 0x10FFFF, far_high = 0;         // their range

    void add(int charset, char32_t cp, std::uint8_t byte);
    Tables();
};

// The tables, made on first use.
const Tables& tables();

// The byte charset k gives code point cp, looked up in the sorted tables.
inline std::uint8_t byte_of_sorted(const Tables& t, int k, char32_t cp) {
    if (cp < 0x80) return static_cast<std::uint8_t>(cp);
    if (cp < 0x100) return t.low[k][cp];
    const auto& h = t.high[k];
    auto it = std::lower_bound(h.begin(), h.end(), std::make_pair(cp, std::uint8_t(0)));
    if (it != h.end() && it->first == cp) return it->second;
    return 0;
}

// The same for every code point below kMaskLimit, one table per charset:
// each character is read once per charset and pass.
struct DirectBytes {
    std::array<std::vector<std::uint8_t>, kCharsetCount> bytes;
    explicit DirectBytes(const Tables& t);
};

inline Masks masks_of(const Tables& t, char32_t cp) {
    if (cp < kMaskLimit) return t.masks[cp];
    if (cp < t.far_low || cp > t.far_high) return Masks();  // CJK, Hangul, emoji, ...
    for (const auto& e : t.far_masks)
        if (e.first == cp) return e.second;
    return Masks();
}

// The byte charset k gives code point cp; 0 when it has none. ASCII is
// itself in every charset.
extern const DirectBytes kDirectBytes;   // made when the library is loaded

inline std::uint8_t byte_of(const Tables& t, int k, char32_t cp) {
    if (cp < kMaskLimit) return kDirectBytes.bytes[k][cp];
    if (cp < t.far_low || cp > t.far_high) return 0;   // CJK, Hangul, emoji, ...
    return byte_of_sorted(t, k, cp);
}

inline bool is_continuation(std::uint8_t b) { return b >= 0x80 && b <= 0xBF; }

// A character that is no plausible end result but may stand in a layer of
// mojibake of mojibake: any character of the charset tables, C1 codes
// included. A repair that leaves more of them than the input had is undone
// (see repair()).
inline bool intermediate(const Tables& t, char32_t c) {
    if (c < 0x80) return false;
    if (c < 0xA0) return true;
    const Masks m = masks_of(t, c);
    return (m.lead2 | m.lead3 | m.lead4 | m.cont) != 0;
}

} // namespace mojibake
} // namespace lorvane

#endif
