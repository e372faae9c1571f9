// Converting bytes of a known charset to UTF-8 with the platform's
// converter (glibc's or libiconv's iconv, which R's own Riconv wraps), a
// piece at a time. A converter used by one thread at a time is safe to use
// from any thread (POSIX: iconv() is MT-safe for distinct descriptors).
// The converter's state and a character cut off at a piece's end carry over
// to the next piece, so a text converts to the same bytes however it is cut.
#ifndef LORVANE_UTF8_CONVERTER_H
#define LORVANE_UTF8_CONVERTER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "hz_decoder.h"

namespace lorvane {

// What to do with bytes that are invalid in their charset.
struct Substitution {
    enum class Mode { none, text, hex };
    Mode mode = Mode::none;
    std::string text; // UTF-8, for Mode::text

    bool enabled() const { return mode != Mode::none; }
};

// Bytes of one text converted at a time, so that Ctrl-C is looked at
// inside a huge text too.
constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

// The most bytes an R string holds.
constexpr std::size_t kLongestString = 2147483647u;

// Whether UTF-8 opens with a byte-order mark, which is no part of the text.
inline bool starts_with_mark(const void* data, std::size_t length) {
    return length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
}

// How a charset's text is laid out in code units: 1 for byte-oriented
// charsets, 2 for UTF-16 and UCS-2, 4 for UTF-32 and UCS-4.
int code_unit_size(const std::string& charset);

class Utf8Converter {
public:
    enum class Status {
        ok,
        invalid, // a byte invalid in the charset, and no substitution
        too_long // the UTF-8 text would pass `most_output` bytes
    };

    // A converter from `converter` (a name the platform's converter knows)
    // to UTF-8, or null when there is none. With `hz`, the bytes are
    // HZ-GB-2312, decoded here first, and `converter` reads GB2312.
    static std::unique_ptr<Utf8Converter> open(const std::string& converter,
                                               bool hz, int unit_size);
    ~Utf8Converter();
    Utf8Converter(const Utf8Converter&) = delete;
    Utf8Converter& operator=(const Utf8Converter&) = delete;

    // Converts in[0, length) and appends the UTF-8 to `out`; `last` when
    // the text ends with this piece, which flushes the converter and
    // resets it for the next text. After a status other than ok, call
    // reset() before the next text.
    Status write(const char* in, std::size_t length, bool last,
                 const Substitution& substitution, std::string& out);
    void reset();

    // How a whole text went through write_text().
    enum class TextStatus { ok, invalid, too_long, nul_inside, stopped };

    // Converts in[0, length) as one text, as toUTF8() converts an element:
    // kPieceBytes at a time, into at most kLongestString bytes, telling
    // `go_on(bytes)` of each piece, which stops the text by returning
    // false. With `keep`, the UTF-8 replaces `out`, without U+0000
    // at the end of UTF-16 or UTF-32 text (a terminator; inside, it is a
    // character no R string holds: nul_inside) and without a leading
    // byte-order mark. Without, each piece's UTF-8 is dropped once made
    // and `out` ends empty: whether the bytes convert at all. After any
    // status, the converter is ready for the next text, the counts below
    // kept until it starts.
    template <typename GoOn>
    TextStatus write_text(const char* in, std::size_t length, const Substitution& substitution,
                          std::string& out, bool keep, GoOn&& go_on);

    // For the last text (or the one under way): bytes replaced by the substitution, the offset
    // of the first invalid byte in the text (when any), and whether an
    // incomplete code unit at the end of UTF-16 or UTF-32 text was dropped.
    std::uint64_t substituted() const { return substituted_; }
    std::uint64_t first_invalid() const { return first_invalid_; }
    bool dropped_end() const { return dropped_end_; }

    // The most UTF-8 bytes one text may make; beyond, write() says too_long.
    void set_most_output(std::size_t most) { most_output_ = most; }

private:
    Utf8Converter(void* cd, const std::string& converter, bool hz, int unit_size);
    Status convert(const char* in, std::size_t length, bool last,
                   const Substitution& substitution, std::string& out);
    Status flush(std::string& out);
    bool took_a2e8(const char* start, const char* next);
    void invalid_at(std::uint64_t offset);
    // Back to the initial state for a new text, keeping the last one's
    // counts until that text starts.
    void end_text();

    void* cd_;       // null when UTF-8 is checked by the package itself
    std::string name_;
    // glibc's UTF-16 and UTF-32 keep the byte order a byte-order mark set
    // through a reset, so such converters are opened afresh for each text.
    bool reopen_ = false;
    // glibc's CP949 (UHC) reports the unassigned pair A2 E8 as invalid only
    // after taking it, blaming the byte that follows; found by a probe when
    // the converter opens, so the right bytes are blamed.
    bool blames_after_a2e8_ = false;
    bool hz_;
    int unit_size_;
    HzDecoder hz_decoder_;
    std::string hz_bytes_;
    std::string pending_; // the start of a character cut off by a piece's end
    std::string joined_;  // pending_ and the piece that follows it
    bool in_text_ = false;
    // Whether the text just ended with a flush, which (POSIX: iconv() with
    // no input) returns the converter to its initial state: then the reset
    // of end_text() would only repeat it.
    bool flushed_ = false;
    // Whether the converter keeps no state between characters (a
    // multi-byte charset of glibc's without shifts or composed characters):
    // then a text leaves it as it was, and neither its flush nor a reset
    // has anything to do.
    bool stateless_ = false;
    std::uint64_t consumed_ = 0; // bytes of this text handled so far
    std::size_t produced_ = 0;   // UTF-8 bytes made for this text
    std::uint64_t substituted_ = 0;
    std::uint64_t first_invalid_ = UINT64_MAX;
    bool dropped_end_ = false;
    std::size_t most_output_ = SIZE_MAX;
    // The converter writes here and the bytes are appended to the output,
    // so the output never grows by more than what was made.
    char buffer_[16384];
};

template <typename GoOn>
Utf8Converter::TextStatus Utf8Converter::write_text(const char* in, std::size_t length,
                                                    const Substitution& substitution,
                                                    std::string& out, bool keep,
                                                    GoOn&& go_on) {
    set_most_output(kLongestString);
    out.clear();
    std::size_t done = 0;
    Status status = Status::ok;
    do {
        const std::size_t piece = std::min(kPieceBytes, length - done);
        if (!keep) out.clear();
        status = write(in + done, piece, done + piece == length, substitution, out);
        done += piece;
        if (!go_on(piece)) {
            end_text();
            return TextStatus::stopped;
        }
    } while (status == Status::ok && done < length);
    if (!keep) out.clear();
    if (status != Status::ok) {
        end_text();
        return status == Status::too_long ? TextStatus::too_long : TextStatus::invalid;
    }
    if (!keep) return TextStatus::ok;
    if (unit_size_ > 1) {
        while (!out.empty() && out.back() == '\0') out.pop_back();
        if (out.find('\0') != std::string::npos) return TextStatus::nul_inside;
    }
    if (starts_with_mark(out.data(), out.size())) out.erase(0, 3);
    return TextStatus::ok;
}

} // namespace lorvane

#endif
