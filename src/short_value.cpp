#include "short_value.h"

#include <algorithm>
#include <limits>

#include "odd_spots.h"
#include "short_text_model.h"

namespace lorvane {

// The single-byte charsets a short value may be read in: those the
// detector names and the converters read byte by byte (Windows-1255 and
// -1258 through their converters), in the order that breaks ties between
// alike readings.
const char* const kSingleByteCandidates[] = {
    "WINDOWS-1252", "ISO-8859-15", "ISO-8859-1", "WINDOWS-1250", "ISO-8859-2", "IBM852",
    "MAC-CENTRALEUROPE", "ISO-8859-16", "ISO-8859-3", "WINDOWS-1257", "ISO-8859-13",
    "WINDOWS-1254", "ISO-8859-9", "WINDOWS-1258", "VISCII", "WINDOWS-1251", "KOI8-R",
    "IBM866", "IBM855", "ISO-8859-5", "MAC-CYRILLIC", "WINDOWS-1253", "ISO-8859-7",
    "WINDOWS-1255", "ISO-8859-8", "WINDOWS-1256", "ISO-8859-6", "TIS-620"};
const std::size_t kSingleByteCandidateCount =
    sizeof(kSingleByteCandidates) / sizeof(kSingleByteCandidates[0]);

namespace {

// What one odd spot costs a reading, and how much more plausible (natural
// log units) another reading must be than the detector's to be taken.
constexpr double kOddSpotCost = 3.0;
constexpr double kMargin = 2.0;
// What a letter costs a column's language that never has it (OneLanguageFigure).
constexpr double kMissingLetterCost = 8.0;
// Readings with more odd spots than the fewest by more than this are not
// weighed by the letter model at all.
constexpr int kOddSlack = 0;

} // namespace

double reading_figure(const std::vector<std::uint32_t>& points, int odd) {
    return short_text::plausibility(points) - kOddSpotCost * odd;
}

void OneLanguageFigure::add(const std::vector<std::uint32_t>& points, int odd) {
    short_text::add_language_scores(points, sums_);
    short_text::add_letters(points, letters_);
    odd_ += odd;
}

double OneLanguageFigure::figure() const {
    double best = sums_.empty() ? 0.0 : -std::numeric_limits<double>::infinity();
    for (std::size_t l = 0; l < sums_.size(); ++l) {
        std::size_t missing = 0;
        for (std::uint32_t letter : letters_) missing += !short_text::language_has(l, letter);
        best = std::max(best, sums_[l] - kMissingLetterCost * double(missing));
    }
    return best - kOddSpotCost * odd_;
}

bool weighed_alone(Charset code) {
    for (const char* name : kSingleByteCandidates)
        if (charset_code(name) == code) return true;
    return false;
}

bool is_short_value(const char* bytes, std::size_t length) {
    if (length > kShortValueBytes) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return true;
    return false;
}

ShortValueJudge& ShortValueJudge::here() {
    thread_local ShortValueJudge judge;
    return judge;
}

void ShortValueJudge::open() {
    for (std::size_t k = 0; k < kSingleByteCandidateCount; ++k) {
        const char* name = kSingleByteCandidates[k];
        Candidate c;
        c.code = charset_code(name);
        c.reader.reset(new CharsetReader(name));
        if (c.reader->usable()) candidates_.push_back(std::move(c));
    }
    points_.resize(candidates_.size());
}

Charset ShortValueJudge::choose(const char* bytes, std::size_t length, Charset own) {
    if (!is_short_value(bytes, length)) return own;
    if (candidates_.empty()) open();
    int own_at = -1;
    for (std::size_t k = 0; k < candidates_.size(); ++k)
        if (candidates_[k].code == own) own_at = static_cast<int>(k);
    // An answer outside the candidates: a multi-byte one that reads the
    // bytes stays (the model does not weigh those scripts); a single-byte
    // one that reads them is weighed as the candidates are.
    double own_other = -std::numeric_limits<double>::infinity();
    if (own_at < 0 && own != kNoCharset) {
        const std::size_t at = static_cast<std::size_t>(own);
        if (at >= others_.size()) others_.resize(at + 1);
        if (!others_[at]) others_[at].reset(new CharsetReader(charset_name(own)));
        if (others_[at]->read_points(bytes, length, scratch_, own_points_)) {
            if (!others_[at]->single_byte()) return own;
            own_other = reading_figure(own_points_, odd_spots(own_points_));
        }
    }
    // The odd spots of each distinct reading first: the letter model only
    // weighs readings with at most one odd spot more than the fewest, which
    // saves most of its work (each spot costs more than the margin).
    const std::size_t count = candidates_.size();
    odd_.assign(count, -1);
    int fewest = std::numeric_limits<int>::max();
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<std::uint32_t>& reading = points_[k];
        if (!candidates_[k].reader->read_points(bytes, length, scratch_, reading)) continue;
        // A reading alike an earlier one is the same text.
        bool repeat = false;
        for (std::size_t j = 0; j < k && !repeat; ++j)
            repeat = odd_[j] >= 0 && points_[j] == reading;
        if (repeat && static_cast<int>(k) != own_at) continue;
        odd_[k] = odd_spots(points_[k]);
        fewest = std::min(fewest, odd_[k]);
    }
    const double none = -std::numeric_limits<double>::infinity();
    double own_figure = own_other, best_figure = none;
    int best = -1;
    for (std::size_t k = 0; k < count; ++k) {
        if (odd_[k] < 0 || (odd_[k] > fewest + kOddSlack && static_cast<int>(k) != own_at)) continue;
        const double figure = reading_figure(points_[k], odd_[k]);
        if (static_cast<int>(k) == own_at) own_figure = figure;
        if (figure > best_figure) {
            best_figure = figure;
            best = static_cast<int>(k);
        }
    }
    if (best < 0) return own;
    if (own_figure > none && best_figure <= own_figure + kMargin) return own;
    return candidates_[static_cast<std::size_t>(best)].code;
}

} // namespace lorvane
