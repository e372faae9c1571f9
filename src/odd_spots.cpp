#include "odd_spots.h"

#include "unicode_classes.h"

namespace lorvane {

namespace {

// What the rules ask of a class and script (the packed byte of
// CharTable::value).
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

inline CharClass kind_of(std::uint8_t packed) { return static_cast<CharClass>(packed & 0x0F); }

// Rules 2 and 4, which look at a code point and the next one only, for
// every pair of packed bytes: one look-up a code point instead of tests.
struct PairSpots {
    std::uint8_t at[256 * 256];
    explicit PairSpots(const SpotFlags& flags) : at() {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                int odd = 0;
                if (kind_of(a) == CharClass::lower && kind_of(b) == CharClass::upper) ++odd;
                const int sa = a >> 4, sb = b >> 4;
                if ((flags.at[a] & kLetter) && (flags.at[b] & kLetter) && sa > 0 && sb > 0 &&
                    sa != sb)
                    ++odd;
                at[a * 256 + b] = static_cast<std::uint8_t>(odd);
            }
    }
};

// Code points of a vector, one at a time.
struct PointSource {
    const std::uint32_t* at;
    const std::uint32_t* end;
    bool more() const { return at < end; }
    std::uint32_t take() { return *at++; }
};

// Odd spots, and with `Signs` the misread signs too, of the code points:
// each code point is looked up once for both counts, as the window of the
// rules (one before, two after) passes over it. Outside the text the
// window holds 0 (ASCII punctuation, no script), which no rule counts, so
// the ends need no tests of their own.
template <bool Signs, typename Source>
ReadingSigns count_signs(Source source) {
    ReadingSigns out{0, 0};
    if (!source.more()) return out;
    static const SpotFlags spot_flags;
    static const PairSpots pair_spots(spot_flags);
    const std::uint8_t* flags = spot_flags.at;
    const std::uint8_t* pair = pair_spots.at;
    const CharTable& table = CharTable::get();
    // The code points in the window, those past the end 0; `inside`: how
    // many of here, next and after are the text's.
    int inside = 0;
    auto take = [&]() -> std::uint32_t {
        if (!source.more()) return 0;
        ++inside;
        return source.take();
    };
    auto packed = [&](std::uint32_t p) -> std::uint8_t {
        return p <= 0xFFFF ? table.value[p] : table.far_run(p).value;
    };
    std::uint32_t p_here = take(), p_next = take(), p_after = take();
    // The packed class and script of code points i - 1 to i + 2 (0 outside).
    std::uint8_t before = 0, here = packed(p_here);
    std::uint8_t next = packed(p_next), after = packed(p_after);
    int odd = 0;
    std::int32_t signs = 0;
    int letter_script = -1; // script of the letter the current marks follow; -1: none
    while (inside > 0) {
        const CharClass k = kind_of(here);
        const std::uint8_t f = flags[here];
        const std::uint8_t fb = flags[before], fn = flags[next];
        odd += k == CharClass::control;                                  // rule 1
        odd += pair[here * 256u + next];                                 // rules 2, 4
        odd += k == CharClass::upper && kind_of(next) == CharClass::upper &&
               kind_of(after) == CharClass::lower;                       // rule 3
        odd += (f & kBetween) && (fb & kSpaced) && (fn & kSpaced);       // rule 5
        odd += (f & kStarter) && !(fb & kWordish) && (fn & kSpaced);     // rule 6
        if (Signs) {
            // Misread signs (letter_pairs.h).
            const std::uint32_t p = p_here;
            const int script = here >> 4;
            if (p >= 0x80 && k == CharClass::symbol) ++signs;
            if (k == CharClass::mark) {
                if (script > 0 && script != letter_script) ++signs;
            } else if (f & kLetter) {
                letter_script = script;
            } else {
                letter_script = -1;
            }
            if ((p == 0x200E || p == 0x200F) && (fb & kLetter) && (fn & kLetter)) ++signs;
        }
        --inside;
        before = here;
        here = next;
        next = after;
        p_here = p_next;
        p_next = p_after;
        p_after = take();
        after = packed(p_after);
    }
    out.odd = odd;
    out.signs = signs;
    return out;
}

} // namespace

int odd_spots(const std::vector<std::uint32_t>& text) {
    return count_signs<false>(PointSource{text.data(), text.data() + text.size()}).odd;
}

ReadingSigns reading_signs(const std::vector<std::uint32_t>& text) {
    return count_signs<true>(PointSource{text.data(), text.data() + text.size()});
}

} // namespace lorvane
