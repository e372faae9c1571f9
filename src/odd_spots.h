// Odd spots of a reading: places where text read in a charset looks like
// no writer wrote it (`pÍches`, `k°bmand`, `€ногда`). Reading a value in
// the wrong charset tends to add them, so a column's judgement counts them
// to choose between charsets that both read a value without error.
// Uses no R API.
#ifndef LORVANE_ODD_SPOTS_H
#define LORVANE_ODD_SPOTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorvane {

// One spot for each of these in the code points of a reading:
//   1. a control, private-use or unassigned character (tab, CR, LF excepted);
//   2. an upper-case letter right after a lower-case letter;
//   3. two capitals followed by a lower-case letter ("DŽlben");
//   4. two letters of different scripts side by side;
//   5. a non-ASCII symbol, punctuation, quote or space between two letters
//      or marks (apostrophes and hyphens are letters' company, not spots);
//   6. a non-ASCII symbol or punctuation (not a quote, bracket or dash) that
//      starts a word.
// Rules 5 and 6 ignore Han, kana and Hangul neighbours: that text puts
// "，" and "。" right between letters.
int odd_spots(const std::vector<std::uint32_t>& text);

// Odd spots and misread_signs() (letter_pairs.h) of the same code points,
// counted together in one pass: the column's judgement wants both of every
// reading it scores.
struct ReadingSigns {
    int odd;
    std::int32_t signs;
};
ReadingSigns reading_signs(const std::vector<std::uint32_t>& text);

} // namespace lorvane

#endif
