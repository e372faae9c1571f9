/*
 * Gives a value's charset code by asking uchardet, skipping a fresh detection where it can. Text
 * passes the plain-ASCII check before it reaches feed(); bytes with NULs are first sorted into
 * marked Unicode, padded text and Unicode layouts. All paths share one detector handle, a cache of
 * names and one stored plain-ASCII answer.
 */
#include "judge.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "plain_ascii.h"
#include "unicode_layout.h"

namespace lorvane {

// std::min() takes kLargestPiece by reference, which before C++17 needs this definition outside
// the class.
constexpr std::size_t Judge::kLargestPiece;
constexpr Charset Judge::kFailed;
constexpr Charset Judge::kNotPlainAscii;

Judge::Judge() : handle_(uchardet_new(), &uchardet_delete) {
    if (!handle_) throw std::bad_alloc();
    seen_.reserve(16);
}

Charset Judge::code(const char* name) {
    for (const auto& entry : seen_) {
        if (std::strcmp(entry.first.c_str(), name) == 0) return entry.second;
    }
    const Charset found = charset_code(name);
    seen_.emplace_back(name, found);
    return found;
}

// Both exits reset the shared handle, so that no value is judged with the state of the one before.
Charset Judge::feed(const char* bytes, std::size_t length) {
    length = std::min(length, kLargestPiece);
    uchardet_t handle = handle_.get();
    ++feeds_;
    if (uchardet_handle_data(handle, bytes, length) != 0) {
        uchardet_reset(handle);
        return kFailed;
    }
    uchardet_data_end(handle);
    // The name belongs to the detector until it is next touched.
    const Charset answer = code(uchardet_get_charset(handle));
    uchardet_reset(handle);
    return answer;
}

Charset Judge::detector(const char* bytes, std::size_t length) {
    return feed(bytes, length);
}

Charset Judge::plain_ascii(const char* bytes, std::size_t length) {
    length = std::min(length, kLargestPiece);
    // Plain ASCII never leaves the detector's plain-ASCII state, so one
    // piece of it stands for all; the empty string keeps its own path.
    if (length == 0 || !is_plain_ascii(bytes, length)) return kNotPlainAscii;
    // After a failed feed the stored answer is still kFailed, so the next plain-ASCII value asks
    // the detector again.
    if (plain_ascii_ == kFailed) plain_ascii_ = feed(bytes, length);
    return plain_ascii_;
}

Charset Judge::text(const char* bytes, std::size_t length) {
    const Charset answer = plain_ascii(bytes, length);
    return answer != kNotPlainAscii ? answer : feed(bytes, length);
}

Charset Judge::bytes(const unsigned char* bytes, std::size_t length) {
    length = std::min(length, kLargestPiece);
    const char* text_bytes = reinterpret_cast<const char*>(bytes);
    if (length == 0 || std::memchr(bytes, 0, length) == nullptr)
        return text(text_bytes, length);
    // A UTF-16 or UTF-32 byte-order mark says what the NUL bytes are.
    if (starts_with_unicode_mark(bytes, length)) return code(unicode_layout(bytes, length));
    // NULs at the ends are taken as padding: 00 41 42 00 gives start 1 and end 3, and "AB" is
    // judged as text, while 41 00 42 00 keeps an inner NUL.
    std::size_t start = 0;
    while (start < length && bytes[start] == 0) ++start;
    std::size_t end = length;
    while (end > start && bytes[end - 1] == 0) --end;
    if (start == end) return kNoCharset; // nothing but NUL
    if (std::memchr(bytes + start, 0, end - start) == nullptr)
        return text(text_bytes + start, end - start);
    // The untrimmed bytes go in, as a NUL at either end may be half of a UTF-16 unit.
    return code(unicode_layout(bytes, length));
}

void detector_failed(std::size_t element) {
    throw std::runtime_error("the charset detector failed on element " +
                             std::to_string(static_cast<unsigned long long>(element) + 1));
}

} // namespace lorvane
