#include "odd_spots.h"

#include "unicode_classes.h"

namespace lorvane {

namespace {

// What the rules ask of a class and script (the packed byte of
// CharTable::value), looked up once per code point.
enum : std::uint8_t {
    kLetter = 1,   // upper, lower or other letter
    kWordish = 2,  // a letter or a mark
    kSpaced = 4,   // wordish, and not Han, kana or Hangul
    kBetween = 8,  // punctuation, symbol or quote (rule 5)
    kStarter = 16, // punctuation or symbol (rule 6)
};

struct SpotFlags {
    std::uint8_t at[256];
    SpotFlags() : at() {
        for (int v = 0; v < 256; ++v) {
            const CharClass kind = static_cast<CharClass>(v & 0x0F);
            const int script = v >> 4;
            std::uint8_t f = 0;
            if (is_letter(kind)) f |= kLetter;
            if (is_letter(kind) || kind == CharClass::mark) f |= kWordish;
            if ((f & kWordish) && script != kCjkScript) f |= kSpaced;
            if (kind == CharClass::punctuation || kind == CharClass::symbol ||
                kind == CharClass::quote)
                f |= kBetween;
            if (kind == CharClass::punctuation || kind == CharClass::symbol) f |= kStarter;
            at[v] = f;
        }
    }
};

// Odd spots, and with `Signs` the misread signs too, of the code points:
// each code point is looked up once for both counts.
template <bool Signs>
ReadingSigns count_signs(const std::vector<std::uint32_t>& text) {
    ReadingSigns out{0, 0};
    const std::size_t n = text.size();
    if (n == 0) return out;
    static const SpotFlags flags;
    // The packed class and script of each code point.
    thread_local std::vector<std::uint8_t> at;
    at.resize(n);
    const CharTable& table = CharTable::get();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = text[i];
        at[i] = p <= 0xFFFF ? table.value[p] : table.far_run(p).value;
    }
    const std::uint8_t* v = at.data();
    auto kind = [v](std::size_t i) { return static_cast<CharClass>(v[i] & 0x0F); };
    auto script = [v](std::size_t i) { return v[i] >> 4; };
    auto has = [v](std::size_t i, std::uint8_t f) { return (flags.at[v[i]] & f) != 0; };
    int odd = 0;
    std::int32_t signs = 0;
    int letter_script = -1; // script of the letter the current marks follow; -1: none
    for (std::size_t i = 0; i < n; ++i) {
        const CharClass k = kind(i);
        const std::uint8_t f = flags.at[v[i]];
        if (k == CharClass::control) ++odd;                              // rule 1
        if (i + 1 < n) {
            if (k == CharClass::lower && kind(i + 1) == CharClass::upper) ++odd; // 2
            if ((f & kLetter) && has(i + 1, kLetter) && script(i) > 0 && script(i + 1) > 0 &&
                script(i) != script(i + 1))
                ++odd;                                                   // rule 4
        }
        if (i + 2 < n && k == CharClass::upper && kind(i + 1) == CharClass::upper &&
            kind(i + 2) == CharClass::lower)
            ++odd;                                                       // rule 3
        if ((f & kBetween) && i > 0 && i + 1 < n && has(i - 1, kSpaced) && has(i + 1, kSpaced))
            ++odd;                                                       // rule 5
        if ((f & kStarter) && !(i > 0 && has(i - 1, kWordish)) && i + 1 < n &&
            has(i + 1, kSpaced))
            ++odd;                                                       // rule 6
        if (!Signs) continue;
        // Misread signs (letter_pairs.h).
        const std::uint32_t p = text[i];
        if (p >= 0x80 && k == CharClass::symbol) ++signs;
        if (k == CharClass::mark) {
            if (script(i) > 0 && script(i) != letter_script) ++signs;
        } else if (f & kLetter) {
            letter_script = script(i);
        } else {
            letter_script = -1;
        }
        if ((p == 0x200E || p == 0x200F) && i > 0 && i + 1 < n && has(i - 1, kLetter) &&
            has(i + 1, kLetter))
            ++signs;
    }
    out.odd = odd;
    out.signs = signs;
    return out;
}

} // namespace

int odd_spots(const std::vector<std::uint32_t>& text) {
    return count_signs<false>(text).odd;
}

ReadingSigns reading_signs(const std::vector<std::uint32_t>& text) {
    return count_signs<true>(text);
}

} // namespace lorvane
