#include "utf8_check.h"

#include <cstdint>
#include <cstring>

namespace lorvane {

namespace {

// The length of the run of bytes below 0x80 at the start.
std::size_t ascii_prefix(const unsigned char* bytes, std::size_t length) {
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if ((word & UINT64_C(0x8080808080808080)) != 0) break;
    }
    while (i < length && bytes[i] < 0x80) ++i;
    return i;
}

} // namespace

bool is_valid_utf8(const unsigned char* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        i += ascii_prefix(bytes + i, length - i);
        if (i == length) return true;
        const unsigned char c = bytes[i];
        std::size_t extra;
        std::uint32_t low = 0x80, high = 0xBF; // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;      // no overlong forms
            if (c == 0xED) high = 0x9F;     // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;      // no overlong forms
            if (c == 0xF4) high = 0x8F;     // nothing above U+10FFFF
        } else {
            return false;
        }
        if (length - i <= extra) return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

bool is_nonascii_utf8(const unsigned char* bytes, std::size_t length) {
    const std::size_t ascii = ascii_prefix(bytes, length);
    if (ascii == length) return false;
    return is_valid_utf8(bytes + ascii, length - ascii);
}

} // namespace lorvane
