// The charset to read a short value in when it comes alone (toUTF8(x,
// pool = FALSE), or a column of one distinct value): the detector's
// answer, unless another single-byte charset reads the bytes as clearly
// more plausible text. Readings (charset_reader.h) are weighed by the
// short-value letter model (short_text_model.h) less their odd spots
// (odd_spots.h). Uses no R API; one judge per thread.
#ifndef LORVANE_SHORT_VALUE_H
#define LORVANE_SHORT_VALUE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charset_codes.h"
#include "charset_reader.h"

namespace lorvane {

// Values of at most this many bytes are short: longer ones give the
// detector enough text of their own. On the sentences of bench/accuracy.R
// not in HZ (17 to 186 characters) a bound of 64 bytes read 905 of 936
// right, 128 read 926 and 256 read 930, with short fields, snippets,
// paragraphs and documents alike for all three. 256 is also where a
// column's judgement (SharedRules::long_bytes) stops calling a value short.
constexpr std::size_t kShortValueBytes = 256;

// The single-byte charsets a short value may be read in, in the order that
// breaks ties between alike readings (toUTF8File()'s quick judgement weighs
// the same ones).
extern const char* const kSingleByteCandidates[];
extern const std::size_t kSingleByteCandidateCount;

// Whether a value that is neither plain ASCII nor valid UTF-8 is weighed as
// a short value: at most kShortValueBytes, with a byte of 0x80 or above.
bool is_short_value(const char* bytes, std::size_t length);

// How plausible a reading (its code points, with `odd` odd spots) is as
// text: the letter model's figure, less a fixed cost per odd spot. Short
// values alone and a column's judgement weigh readings by it alike.
double reading_figure(const std::vector<std::uint32_t>& points, int odd);

// Readings of many values (a column's, in one charset) weighed as text of
// one language: the letter model's figures summed per language, less a
// cost per distinct letter of the readings that the language never has
// (an unseen letter pays the same floor in every language that lacks it,
// so without the cost a language that has neither "è" nor "č" scores both
// readings alike); the best language's figure, less the same cost per odd
// spot as reading_figure(). A value alone is weighed in whichever language
// has its letters, so Catalan "referències" read "referčncies" scores as
// Czech, about as high as the right reading; a column of such values has
// no one language that has both "č" and "ŕ".
class OneLanguageFigure {
public:
    void add(const std::vector<std::uint32_t>& points, int odd);
    double figure() const;

private:
    std::vector<double> sums_;
    std::vector<std::uint32_t> letters_; // distinct non-ASCII letters of all readings
    int odd_ = 0;
};

// Whether `code` is one of the single-byte charsets the judge weighs a
// short value's readings in (WINDOWS-1255 and -1258 among them, which are
// read through their converters).
bool weighed_alone(Charset code);

class ShortValueJudge {
public:
    // The charset to read `bytes` in, given the detector's own answer `own`
    // for them (which is kept for values that are not short, for readings
    // in the multi-byte charsets the model does not weigh, and on ties).
    Charset choose(const char* bytes, std::size_t length, Charset own);

    // The judge of this thread.
    static ShortValueJudge& here();

private:
    struct Candidate {
        Charset code;
        std::unique_ptr<CharsetReader> reader;
    };
    void open();

    std::vector<Candidate> candidates_;
    std::vector<std::unique_ptr<CharsetReader>> others_; // other answers' readers, by code
    std::vector<int> odd_; // odd spots of each candidate's reading; -1: none or alike an earlier
    std::vector<std::vector<std::uint32_t>> points_; // code points of each reading
    std::string scratch_;                     // a reading's UTF-8, where no table reads it
    std::vector<std::uint32_t> own_points_;
};

} // namespace lorvane

#endif
