// The letter model of short values: how plausible a reading of a short
// value is as text of some language, from counts of letters and letter
// pairs per language in text written for the package (generated into
// short_text_model_data.cpp by tools/make-short-text-model.R). Only the
// pairs around non-ASCII characters are weighed: ASCII-compatible charsets
// read the rest of a value alike. Uses no R API.
#ifndef LORVANE_SHORT_TEXT_MODEL_H
#define LORVANE_SHORT_TEXT_MODEL_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorvane {
namespace short_text {

// The generated data: the symbols (code points, sorted), then per language
// its symbol counts and its pair counts (key a * kSymbolCount + b, of
// symbol indices), each a count followed by sorted keys as differences
// from the key before with their counts; every number unsigned LEB128.
extern const std::size_t kLanguageCount;
extern const std::size_t kSymbolCount;
extern const std::size_t kDataSize;
extern const char* const kLanguages[];
extern const unsigned char kData[];

// The log-likelihood, in the likeliest language, of the letter pairs
// around the non-ASCII characters of a reading (its code points): higher
// is more plausible. Readings of the same bytes in single-byte charsets
// are weighed over the same places, so their figures compare.
double plausibility(const std::vector<std::uint32_t>& text);

// The same log-likelihood in each language the model knows (every
// script's), added to sums[l]: a column's readings summed so are weighed in
// one language for the whole column, where a value's own figure takes
// whichever language has its letters.
void add_language_scores(const std::vector<std::uint32_t>& text, std::vector<double>& sums);
// The model's symbols of the non-ASCII letters of a reading, added to
// `letters` where not there yet; and whether a language (in the order of
// add_language_scores()) has a letter at all in its text.
void add_letters(const std::vector<std::uint32_t>& text, std::vector<std::uint32_t>& letters);
bool language_has(std::size_t language, std::uint32_t letter);

} // namespace short_text
} // namespace lorvane

#endif
