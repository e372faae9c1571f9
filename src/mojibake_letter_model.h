// The letter model of fixMojibake(), which picks the value of a lost byte
// where several fit: the likelihood of a run of letters. Plain C++, no R
// headers.
#ifndef LORVANE_MOJIBAKE_LETTER_MODEL_H
#define LORVANE_MOJIBAKE_LETTER_MODEL_H

namespace lorvane {
namespace mojibake {

// The letter model (tables in mojibake_model.cpp): how often each letter,
// and each pair and triple of letters one of which a lost byte can give,
// occurs in text written for the package (tools/make-mojibake-model-text.R,
// apart from the fixture and held-out sentences). Letters are folded to
// small ones; everything else is a word boundary.

// The model's symbol for a character: its folded letter, or 0 for a word
// boundary (spaces, punctuation, digits, symbols). Written out again in
// tools/make-mojibake-model.R.
char32_t model_symbol(char32_t c);

// log P(b | a) for the symbols a and b, with Witten-Bell smoothing towards
// how often b occurs at all, or, `flat`, towards every symbol alike (so
// that only the pairs and triples seen speak). Two boundaries in a row
// are one.
double model_step(char32_t a, char32_t b, bool flat);

// log P(c | a b), Witten-Bell smoothed towards P(c | b). Symbols beyond
// the first 1024 (CJK, Hangul) have no triples.
double model_step3(char32_t a, char32_t b, char32_t c, bool flat);

// How much likelier the model must find a run with one reading of a lost
// byte than with every other, in natural log units, before the reading is
// taken; and when only the pairs and triples seen are weighed. Set on the
// fixture sentences (bench/mojibake.md).
constexpr double kModelMargin = 2.0;
constexpr double kSeenMargin = 1.0;

} // namespace mojibake
} // namespace lorvane

#endif
