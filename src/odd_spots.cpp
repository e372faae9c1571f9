#include "odd_spots.h"

#include "unicode_classes.h"

namespace lorvane {

namespace {

// Odd spots, and with `Signs` the misread signs too, of the code points:
// each code point is looked up once for both counts.
template <bool Signs>
ReadingSigns count_signs(const std::vector<std::uint32_t>& text) {
    ReadingSigns out{0, 0};
    const std::size_t n = text.size();
    if (n == 0) return out;
    // Class, script, letter and "inside a word" for each code point.
    struct Spot {
        CharClass kind;
        bool letter;
        bool wordish;
        bool spaced; // wordish, and not Han, kana or Hangul
        int script;
    };
    thread_local std::vector<Spot> at;
    at.resize(n);
    const CharTable& table = CharTable::get();
    for (std::size_t i = 0; i < n; ++i) {
        const CharInfo info = table.info(text[i]);
        Spot& s = at[i];
        s.kind = info.kind;
        s.script = info.script;
        s.letter = is_letter(info.kind);
        s.wordish = s.letter || info.kind == CharClass::mark;
        s.spaced = s.wordish && info.script != kCjkScript;
    }
    int odd = 0;
    std::int32_t signs = 0;
    int letter_script = -1; // script of the letter the current marks follow; -1: none
    for (std::size_t i = 0; i < n; ++i) {
        const Spot& s = at[i];
        if (s.kind == CharClass::control) ++odd;                         // rule 1
        if (i + 1 < n) {
            const Spot& t = at[i + 1];
            if (s.kind == CharClass::lower && t.kind == CharClass::upper) ++odd; // 2
            if (s.letter && t.letter && s.script > 0 && t.script > 0 &&
                s.script != t.script)
                ++odd;                                                   // rule 4
        }
        if (i + 2 < n && s.kind == CharClass::upper && at[i + 1].kind == CharClass::upper &&
            at[i + 2].kind == CharClass::lower)
            ++odd;                                                       // rule 3
        const bool between = s.kind == CharClass::punctuation ||
                             s.kind == CharClass::symbol || s.kind == CharClass::quote;
        if (between && i > 0 && i + 1 < n && at[i - 1].spaced && at[i + 1].spaced)
            ++odd;                                                       // rule 5
        const bool starter = s.kind == CharClass::punctuation || s.kind == CharClass::symbol;
        if (starter && !(i > 0 && at[i - 1].wordish) && i + 1 < n && at[i + 1].spaced)
            ++odd;                                                       // rule 6
        if (!Signs) continue;
        // Misread signs (letter_pairs.h).
        const std::uint32_t p = text[i];
        if (p >= 0x80 && s.kind == CharClass::symbol) ++signs;
        if (s.kind == CharClass::mark) {
            if (s.script > 0 && s.script != letter_script) ++signs;
        } else if (s.letter) {
            letter_script = s.script;
        } else {
            letter_script = -1;
        }
        if ((p == 0x200E || p == 0x200F) && i > 0 && i + 1 < n && at[i - 1].letter &&
            at[i + 1].letter)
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
