#include "detector.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "odd_spots.h"
#include "plain_ascii.h"
#include "short_text_model.h"
#include "unicode_layout.h"
#include "utf8_check.h"

namespace lorvane {

constexpr std::size_t Detector::kLargestPiece;
constexpr std::size_t Detector::kPieceBytes;
constexpr Charset Detector::kFailed;
constexpr Charset Detector::kNotPlainAscii;

namespace {

// The single-byte charsets weighed when the detector's name does not read
// the bytes, in the order that settles ties: names the detector itself
// reports. Multi-byte charsets are left out: GB18030 and the like read
// many short byte strings as ideographs without an odd spot, and so took
// short EUC-TW and single-byte values from the charset their column reads
// them in.
const char* const kSecondReadings[] = {
    "WINDOWS-1252", "WINDOWS-1250", "WINDOWS-1251", "KOI8-R",       "ISO-8859-5",
    "IBM866",       "IBM855",       "MAC-CYRILLIC", "WINDOWS-1253", "ISO-8859-7",
    "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256", "WINDOWS-1257", "ISO-8859-2",
    "TIS-620",      "VISCII"};

// Of longer bytes, the second judgement looks at this many, and checks the
// rest piece by piece, single-byte charsets only.
constexpr std::size_t kWeighedBytes = std::size_t(1) << 20;

// A copy of the bytes in which every valid UTF-8 sequence of two to four
// bytes keeps its lead byte and has its continuation bytes made spaces.
void break_utf8(const char* bytes, std::size_t length, std::string& out) {
    out.assign(bytes, length);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char c = s[i];
        const std::size_t size = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                                 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
        if (size > 1 && i + size <= length && is_valid_utf8(s + i, size)) {
            for (std::size_t k = 1; k < size; ++k) out[i + k] = ' ';
            i += size;
        } else {
            ++i;
        }
    }
}

// Whether any byte is one that ISO-8859 pages read as a C1 control.
inline bool holds_c1_range(const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80 && c <= 0x9F) return true;
    }
    return false;
}

} // namespace

Detector::Detector() : handle_(uchardet_new(), &uchardet_delete), utf8_(charset_code("UTF-8")) {
    if (!handle_) throw std::bad_alloc();
    seen_.reserve(16);
}

CharsetReader& Detector::reader(Charset code) {
    for (auto& entry : readers_)
        if (entry.first == code) return *entry.second;
    readers_.emplace_back(code, std::unique_ptr<CharsetReader>(new CharsetReader(charset_name(code))));
    return *readers_.back().second;
}

Charset Detector::second_reading(const char* bytes, std::size_t length, bool ask_again) {
    const std::size_t weighed = std::min(length, kWeighedBytes);
    std::vector<Charset> candidates;
    if (ask_again) {
        std::string broken;
        break_utf8(bytes, weighed, broken);
        const Charset second = feed(broken.data(), broken.size());
        if (second != kFailed && second != utf8_ && second != kNoCharset &&
            std::strcmp(charset_name(second), "ASCII") != 0)
            candidates.push_back(second);
    }
    for (const char* name : kSecondReadings) {
        const Charset c = code(name);
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end())
            candidates.push_back(c);
    }
    Charset best = kNoCharset;
    int best_odd = 0;
    double best_plausibility = 0;
    bool weighed_best = false; // best_plausibility is the best reading's
    std::vector<std::uint32_t> best_points;
    for (Charset c : candidates) {
        CharsetReader& r = reader(c);
        if (!r.usable() || (weighed < length && !r.single_byte())) continue;
        if (!r.read(bytes, weighed, scratch_)) continue;
        code_points(scratch_, points_);
        const int odd = odd_spots(points_);
        if (best != kNoCharset && odd > best_odd) continue;
        // Of readings with as few odd spots, the one the letter model finds
        // the more plausible text wins; an earlier one keeps a tie. Latvian
        // in WINDOWS-1257 with typographic quotes has no odd spot read in
        // WINDOWS-1252 either, where its letters turn to others.
        double plausibility = 0;
        if (best != kNoCharset && odd == best_odd) {
            if (points_ == best_points) continue;
            if (!weighed_best) {
                best_plausibility = short_text::plausibility(best_points);
                weighed_best = true;
            }
            plausibility = short_text::plausibility(points_);
            if (plausibility <= best_plausibility) continue;
        }
        // The rest must read too, for the name to convert the bytes.
        bool whole = true;
        for (std::size_t at = weighed; at < length && whole; at += kWeighedBytes)
            whole = r.read(bytes + at, std::min(kWeighedBytes, length - at), scratch_);
        if (!whole) continue;
        weighed_best = best != kNoCharset && odd == best_odd;
        best = c;
        best_odd = odd;
        best_plausibility = plausibility;
        best_points.swap(points_);
    }
    scratch_.clear();
    scratch_.shrink_to_fit();
    return best;
}

Charset Detector::readable(const char* bytes, std::size_t length, Charset answer) {
    length = std::min(length, kLargestPiece);
    if (answer == utf8_) {
        bool cut = false;
        const std::size_t valid =
            valid_utf8_prefix(reinterpret_cast<const unsigned char*>(bytes), length, cut);
        if (valid == length || (cut_end_ && cut)) return answer;
        return second_reading(bytes, length, true);
    }
    if (answer == kNoCharset) return answer;
    // A single-byte charset that leaves some of the bytes undefined
    // (ISO-8859-8 or TIS-620 for bytes in their holes) is no charset of
    // them. A multi-byte answer is kept: one bad sequence in text of that
    // charset is likelier than a misnamed text, and `sub` then converts
    // the rest.
    CharsetReader& r = reader(answer);
    if (!r.single_byte()) return answer;
    if (!r.decodes(bytes, length, scratch_)) return second_reading(bytes, length, false);
    // An ISO-8859 page takes 0x80 to 0x9F as C1 controls, which no writer
    // of text meant: Czech in WINDOWS-1250 is named ISO-8859-2, whose
    // reading drops its š, ť and ž. A charset that reads those bytes as
    // letters is looked for; when none does, the answer stands.
    if (!holds_c1_range(bytes, length) || r.read(bytes, length, scratch_)) return answer;
    const Charset other = second_reading(bytes, length, false);
    return other == kNoCharset ? answer : other;
}

Charset Detector::code(const char* name) {
    for (const auto& entry : seen_) {
        if (std::strcmp(entry.first.c_str(), name) == 0) return entry.second;
    }
    const Charset found = charset_code(name);
    seen_.emplace_back(name, found);
    return found;
}

namespace {

// Whether the detector leaves its plain-ASCII state at this byte and starts
// its probers: a byte of 0x80 or more other than 0xA0 (which it lets pass).
inline bool starts_probers(unsigned char c) { return c >= 0x80 && c != 0xA0; }

inline bool ascii_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where to end the piece that should end near `wanted`: just after a byte
// where every prober sees the same stream whether the input is cut there or
// not. The detector's probers keep their own state between the pieces they
// are fed (the last bytes of a character, counts of pairs), but three
// filters in front of them start each piece afresh:
// - the multi-byte group passes on runs of high bytes with up to two ASCII
//   bytes after each run, so a cut after two ASCII bytes ends no run early;
// - the single-byte group drops English words between symbols, and the
//   Latin-1 prober keeps words out of HTML tags, each per piece, so a cut
//   just after an ASCII symbol (not a letter) outside a tag ("<" ... ">",
//   followed from the start of the input) starts the next piece as the
//   whole input would go on.
// Input with no such byte for another `piece` bytes (binary-looking bytes,
// text in a script without spaces) is cut between two high bytes outside a
// tag instead: the filters then pass on the bytes of both pieces as they
// would the whole, and only the probers' shortcuts (a confidence past their
// thresholds, looked at after each piece they are fed) could see a
// difference; the tests compare the answers of both ways.
// `scan` and `in_tag` carry the scan from one call to the next. Returns
// `length` when no cut comes before the end.
std::size_t piece_end(const unsigned char* bytes, std::size_t length, std::size_t wanted,
                      std::size_t piece, std::size_t& scan, bool& in_tag) {
    for (; scan < length; ++scan) {
        const unsigned char c = bytes[scan];
        if (c == '>') in_tag = false;
        else if (c == '<') in_tag = true;
        if (scan + 1 < wanted || scan < 1 || in_tag) continue;
        if (c < 0x80 && bytes[scan - 1] < 0x80 && !ascii_letter(c)) return ++scan;
        if (scan + 1 >= wanted + piece && c >= 0x80 && scan + 1 < length && bytes[scan + 1] >= 0x80)
            return ++scan;
    }
    return length;
}

// Resets the detector on every way out of a feed, a throw between pieces
// included.
struct ResetAfter {
    uchardet_t handle;
    ~ResetAfter() { uchardet_reset(handle); }
};

} // namespace

Charset Detector::feed(const char* bytes, std::size_t length) {
    length = std::min(length, kLargestPiece);
    uchardet_t handle = handle_.get();
    ++feeds_;
    ResetAfter reset{handle};
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t first_high = length;
    if (in_pieces_ && length > 2 * piece_) {
        for (std::size_t i = 0; i < length; ++i) {
            if (starts_probers(data[i])) {
                first_high = i;
                break;
            }
        }
    }
    if (first_high == length) {
        // Fed whole: short input, not fed in pieces, or no byte that starts the
        // probers (only the escape-sequence prober then looks, which is fast).
        if (uchardet_handle_data(handle, bytes, length) != 0) return kFailed;
    } else {
        // The first piece runs past the first byte that starts the probers,
        // so they see the input from its start as when it is fed whole.
        std::size_t scan = 0;
        bool in_tag = false;
        std::size_t done = 0;
        std::size_t wanted = first_high + piece_;
        while (done < length) {
            const std::size_t end = piece_end(data, length, std::min(wanted, length), piece_, scan, in_tag);
            if (uchardet_handle_data(handle, bytes + done, end - done) != 0) return kFailed;
            const std::size_t fed = end - done;
            done = end;
            wanted = done + piece_;
            if (done < length) {
                ++cuts_;
                if (pace_ != nullptr) pace_->spend(fed);
            }
        }
    }
    uchardet_data_end(handle);
    // The name belongs to the detector until it is next touched.
    return code(uchardet_get_charset(handle));
}

Charset Detector::detector(const char* bytes, std::size_t length) {
    return feed(bytes, length);
}

Charset Detector::plain_ascii(const char* bytes, std::size_t length) {
    length = std::min(length, kLargestPiece);
    // Plain ASCII never leaves the detector's plain-ASCII state, so one
    // piece of it stands for all; the empty string keeps its own path.
    if (length == 0 || !is_plain_ascii(bytes, length)) return kNotPlainAscii;
    if (plain_ascii_ == kFailed) plain_ascii_ = feed(bytes, length);
    return plain_ascii_;
}

Charset Detector::text(const char* bytes, std::size_t length) {
    const Charset answer = plain_ascii(bytes, length);
    if (answer != kNotPlainAscii) return answer;
    const Charset named = feed(bytes, length);
    return named == kFailed ? named : readable(bytes, length, named);
}

Charset Detector::bytes(const unsigned char* bytes, std::size_t length) {
    length = std::min(length, kLargestPiece);
    const char* text_bytes = reinterpret_cast<const char*>(bytes);
    if (length == 0 || std::memchr(bytes, 0, length) == nullptr)
        return text(text_bytes, length);
    // A UTF-16 or UTF-32 byte-order mark says what the NUL bytes are.
    if (starts_with_unicode_mark(bytes, length)) return code(unicode_layout(bytes, length));
    std::size_t start = 0;
    while (start < length && bytes[start] == 0) ++start;
    std::size_t end = length;
    while (end > start && bytes[end - 1] == 0) --end;
    if (start == end) return kNoCharset; // nothing but NUL
    if (std::memchr(bytes + start, 0, end - start) == nullptr)
        return text(text_bytes + start, end - start);
    return code(unicode_layout(bytes, length));
}

void detector_failed(std::size_t element) {
    throw std::runtime_error("the charset detector failed on element " +
                             std::to_string(static_cast<unsigned long long>(element) + 1));
}

} // namespace lorvane
