// toUTF8File()'s work on one file (see file_conversion.h).

#include "file_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "byte_buffer.h"
#include "charset_codes.h"
#include "converter_names.h"
#include "detector.h"
#include "file_bytes.h"
#include "file_quick_judge.h"
#include "file_stretch.h"
#include "utf8_check.h"

namespace lorvane {

namespace {

// Counts the line feeds of a file's content in its own code units: the
// byte 0x0A, or the UTF-16 or UTF-32 unit of value 0x0A in the byte order
// the charset's name or the content's byte-order mark says (big-endian
// without either, as the converter reads it).
class LineFeeds {
public:
    LineFeeds() = default;
    LineFeeds(int unit, const std::string& converter) : unit_(unit) {
        std::string name(converter);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t n = name.size();
        if (n >= 2 && name.compare(n - 2, 2, "LE") == 0) big_ = 0;
        else if (n >= 2 && name.compare(n - 2, 2, "BE") == 0) big_ = 1;
    }

    std::uint64_t total() const { return total_; }

    // The count after `length` more bytes of content, without taking them.
    std::uint64_t after(const unsigned char* bytes, std::size_t length) const {
        LineFeeds copy(*this);
        copy.take(bytes, length);
        return copy.total_;
    }

    // Takes `length` more bytes of content.
    void take(const unsigned char* bytes, std::size_t length) {
        if (unit_ == 1) {
            total_ += static_cast<std::uint64_t>(std::count(bytes, bytes + length, '\n'));
            return;
        }
        for (std::size_t i = 0; i < length; ++i) {
            partial_[have_++] = bytes[i];
            if (have_ < unit_) continue;
            have_ = 0;
            if (big_ < 0) {
                // The first unit: a byte-order mark FF FE says little-endian.
                big_ = partial_[0] == 0xFF && partial_[1] == 0xFE ? 0 : 1;
            }
            std::uint32_t value = 0;
            for (int k = 0; k < unit_; ++k) {
                const int at = big_ ? k : unit_ - 1 - k;
                value = value << 8 | partial_[at];
            }
            if (value == 0x0A) ++total_;
        }
    }

private:
    int unit_ = 1;
    int big_ = -1; // -1: from the byte-order mark
    unsigned char partial_[4] = {0, 0, 0, 0};
    int have_ = 0;
    std::uint64_t total_ = 0;
};

// The charset for the window of content the detector is to judge: valid
// UTF-8 (a character cut off by the window's end allowed) stays UTF-8, and
// single-byte text whose letters leave no doubt is named by the quick
// judgement without the detector.
std::string judge_window(Detector& judge, QuickJudge& quick, const unsigned char* bytes,
                         std::size_t length) {
    bool cut = false;
    const std::size_t valid = valid_utf8_prefix(bytes, length, cut);
    const bool has_nul = length != 0 && std::memchr(bytes, 0, length) != nullptr;
    if (!has_nul && (valid == length || (cut && length - valid < 4)) &&
        judge.plain_ascii(reinterpret_cast<const char*>(bytes), length) ==
            Detector::kNotPlainAscii &&
        is_nonascii_utf8(bytes, valid))
        return "UTF-8";
    const bool legacy = !has_nul && valid != length;
    if (legacy) {
        const Charset named = quick.judge(bytes, length);
        if (named != kNoCharset) return charset_name(named);
    }
    const Charset code = judge.bytes(bytes, length);
    if (code == Detector::kFailed) throw std::runtime_error("the charset detector failed");
    // The detector's answer, unless the letters read clearly better in
    // another single-byte charset.
    return charset_name(legacy ? quick.second_look(bytes, length, code) : code);
}

} // namespace

FileConversion::FileConversion(const Substitution& substitution, std::size_t window,
                               std::vector<std::size_t> pieces, Pace& pace, bool replace,
                               unsigned umask)
    : substitution_(substitution), window_(window), pieces_(std::move(pieces)),
      piece_(*std::max_element(pieces_.begin(), pieces_.end())), pace_(pace),
      replace_(replace), umask_(umask) {}

FileConversion::~FileConversion() = default;

struct FileConversion::Stream {
    Utf8Converter& converter;
    PendingOutput& pending;
    FileOutcome& outcome;
    LineFeeds line_feeds;         // line feeds among the bytes converted
    std::uint64_t offset = 0;     // bytes of content converted
    bool at_start = true;
};

void FileConversion::convert(const std::string& path, const std::string& output,
                             const std::string& given, FileOutcome& outcome) {
    outcome = FileOutcome();
    convert_into(path, output, given, outcome);
    files_done_.fetch_add(1, std::memory_order_relaxed);
}

void FileConversion::convert_into(const std::string& path, const std::string& output,
                                  const std::string& given, FileOutcome& outcome) {
    std::unique_ptr<FileBytes> file = FileBytes::open(path.c_str(), outcome.problem);
    if (!file) return;
    FileReader reader(*file, pace_, &disk_done_);
    // The stretch that decides the charset, as detectFileEncoding()
    // reads it by default; when it is the start of the content, it is
    // converted first.
    Stretch head;
    bool again = false; // convert from a fresh read of the file
    if (!given.empty()) {
        outcome.charset = given;
        head.from_start = true;
    } else {
        outcome.problem = read_stretch(reader, window_, file->regular(), head);
        if (!outcome.problem.empty()) return;
        again = !head.from_start;
        if (head.bytes.empty() || (head.plain && again)) {
            // An empty file is empty in any charset, and plain ASCII
            // to the end gets the ASCII answer.
            outcome.charset = charset_name(judge()->text("a", 1));
        } else {
            outcome.charset =
                judge_window(*judge(), quick_, head.bytes.data(), head.bytes.size());
        }
    }
    CharsetConverter opened = open_charset_converter(outcome.charset);
    if (!opened.converter) {
        outcome.problem = opened.failure;
        return;
    }
    const std::string name = opened.name;
    std::unique_ptr<Utf8Converter> converter = std::move(opened.converter);
    std::unique_ptr<PendingOutput> pending(new PendingOutput(output, replace_));
    if (!pending->ok()) {
        outcome.problem = pending->problem();
        return;
    }
    if (!pending->guarded() && !batch_.empty()) {
        // No place left to note the temporary for a SIGTERM: the
        // batch's outputs go in place first, freeing theirs.
        batch_.flush();
        pending->guard();
    }
    Stream stream{*converter, *pending, outcome, LineFeeds(code_unit_size(name), name)};
    if (again) {
        // Reading anew costs what the judging scan read, but keeps the
        // prefix exact for every charset.
        std::vector<unsigned char>().swap(head.bytes);
        file = FileBytes::open(path.c_str(), outcome.problem);
        if (!file) return;
        FileReader fresh(*file, pace_, &disk_done_);
        if (!convert_rest(fresh, stream)) return;
    } else {
        if (!convert_piece(stream, head.bytes.data(), head.bytes.size(), false))
            return;
        std::vector<unsigned char>().swap(head.bytes);
        if (!convert_rest(reader, stream)) return;
    }
    if (!convert_piece(stream, nullptr, 0, true)) return;
    outcome.substituted = static_cast<double>(converter->substituted());
    outcome.dropped_end = converter->dropped_end();
    // A new file keeps the input's permission bits (under the umask),
    // so a private input gives a private output, as cp does.
    const unsigned mode = file->regular() ? file->mode() : 0666u;
    if (!pending->finish(mode & ~umask_, false)) {
        outcome.problem = pending->problem();
        return;
    }
    batch_.add(std::move(pending), &outcome.problem);
    if (batch_.full()) batch_.flush();
}

// The judge of detectFileEncoding(), so that both name a stretch alike.
Detector* FileConversion::judge() {
    if (!judge_) {
        judge_.reset(new FileDetector());
        // Each piece is told to the pace (on R's thread, Ctrl-C and
        // time limits; on a worker, nothing that stops the judgement).
        judge_->feed_in_pieces(&pace_);
    }
    return &judge_->judge;
}

bool FileConversion::convert_rest(FileReader& reader, Stream& stream) {
    ByteBuffer buffer;
    if (!buffer.reserve(piece_)) throw std::bad_alloc();
    for (;;) {
        const std::size_t got = reader.read(buffer.data(), next_piece());
        if (got == 0) break;
        if (!convert_piece(stream, buffer.data(), got, false)) return false;
    }
    if (!reader.problem().empty()) {
        stream.outcome.problem = reader.problem();
        return false;
    }
    return true;
}

// Converts one piece of content and writes what it makes; false when
// the file cannot be converted (the outcome says why).
bool FileConversion::convert_piece(Stream& stream, const unsigned char* bytes,
                                   std::size_t length, bool last) {
    out_.clear();
    const Utf8Converter::Status status = stream.converter.write(
        reinterpret_cast<const char*>(bytes), length, last, substitution_, out_);
    if (status != Utf8Converter::Status::ok) {
        const double at = static_cast<double>(stream.converter.first_invalid());
        stream.outcome.first_invalid = at;
        // The bad byte is in this piece, or (cut off at its start) among
        // the few bytes kept from the last one, which hold no line feed.
        const double into = at - static_cast<double>(stream.offset);
        const std::size_t before = into > 0 ? std::min(length, static_cast<std::size_t>(into)) : 0;
        stream.outcome.line = static_cast<double>(stream.line_feeds.after(bytes, before)) + 1;
        stream.outcome.problem = "invalid in " + stream.outcome.charset;
        return false;
    }
    stream.offset += length;
    if (length != 0) stream.line_feeds.take(bytes, length);
    std::size_t skip = 0;
    if (stream.at_start) {
        // A byte-order mark at the start of the text is no part of it;
        // the first three bytes made are looked at together, however
        // small the pieces.
        held_ += out_;
        out_.clear();
        if (held_.size() < 3 && !last) return true;
        out_.swap(held_);
        held_.clear();
        if (out_.compare(0, 3, "\xEF\xBB\xBF") == 0) skip = 3;
        stream.at_start = false;
    }
    if (!stream.pending.write(out_.data() + skip, out_.size() - skip)) {
        stream.outcome.problem = stream.pending.problem();
        return false;
    }
    return true;
}

// The size of the next piece to convert: the sizes given in turn (one,
// normally; several to show that the cut does not change the output).
std::size_t FileConversion::next_piece() {
    const std::size_t size = pieces_[turn_];
    turn_ = (turn_ + 1) % pieces_.size();
    return size;
}

} // namespace lorvane
