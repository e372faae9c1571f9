#include "odd_spots.h"

#include "unicode_classes.h"

namespace lorvane {

namespace {

// What the rules ask of one code point.
struct Spot {
    std::uint32_t point;
    CharClass kind;
    bool letter;
    bool wordish;
    bool spaced; // wordish, and not Han, kana or Hangul
    int script;
};

Spot spot_of(const CharTable& table, std::uint32_t p) {
    const CharInfo info = table.info(p);
    Spot s;
    s.point = p;
    s.kind = info.kind;
    s.script = info.script;
    s.letter = is_letter(info.kind);
    s.wordish = s.letter || info.kind == CharClass::mark;
    s.spaced = s.wordish && info.script != kCjkScript;
    return s;
}

} // namespace

// One pass with a window of four code points (the one before, this one
// and the two after): each code point is looked up once, for both counts.
ReadingSigns reading_signs(const std::vector<std::uint32_t>& text) {
    ReadingSigns out{0, 0};
    const std::size_t n = text.size();
    if (n == 0) return out;
    const CharTable& table = CharTable::get();
    Spot before{}, at = spot_of(table, text[0]), next{}, after{};
    if (n > 1) next = spot_of(table, text[1]);
    if (n > 2) after = spot_of(table, text[2]);
    int letter_script = -1; // script of the letter the current marks follow; -1: none
    for (std::size_t i = 0; i < n; ++i) {
        const bool has_before = i > 0, has_next = i + 1 < n, has_after = i + 2 < n;
        // Odd spots.
        if (at.kind == CharClass::control) ++out.odd;                     // rule 1
        if (has_next) {
            if (at.kind == CharClass::lower && next.kind == CharClass::upper) ++out.odd; // 2
            if (at.letter && next.letter && at.script > 0 && next.script > 0 &&
                at.script != next.script)
                ++out.odd;                                               // rule 4
        }
        if (has_after && at.kind == CharClass::upper && next.kind == CharClass::upper &&
            after.kind == CharClass::lower)
            ++out.odd;                                                   // rule 3
        const bool between = at.kind == CharClass::punctuation ||
                             at.kind == CharClass::symbol || at.kind == CharClass::quote;
        if (between && has_before && has_next && before.spaced && next.spaced)
            ++out.odd;                                                   // rule 5
        const bool starter = at.kind == CharClass::punctuation || at.kind == CharClass::symbol;
        if (starter && !(has_before && before.wordish) && has_next && next.spaced)
            ++out.odd;                                                   // rule 6
        // Misread signs (letter_pairs.h).
        if (at.point >= 0x80 && at.kind == CharClass::symbol) ++out.signs;
        if (at.kind == CharClass::mark) {
            if (at.script > 0 && at.script != letter_script) ++out.signs;
        } else if (at.letter) {
            letter_script = at.script;
        } else {
            letter_script = -1;
        }
        if ((at.point == 0x200E || at.point == 0x200F) && has_before && has_next &&
            before.letter && next.letter)
            ++out.signs;
        before = at;
        at = next;
        next = after;
        if (i + 3 < n) after = spot_of(table, text[i + 3]);
    }
    return out;
}

int odd_spots(const std::vector<std::uint32_t>& text) {
    return reading_signs(text).odd;
}

} // namespace lorvane
