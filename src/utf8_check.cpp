/*
 * Scans bytes as UTF-8 from the front, passing over ASCII in words of eight bytes where it can.
 * The index in valid_utf8_prefix() moves only past whole characters, so wherever it stops is a
 * character boundary. The two yes-or-no checks build on that scan.
 */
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
        // The mask tests the top bit of all eight bytes, so byte order does not matter; the loop
        // below finds the exact byte.
        if ((word & UINT64_C(0x8080808080808080)) != 0) break;
    }
    while (i < length && bytes[i] < 0x80) ++i;
    return i;
}

} // namespace

std::size_t valid_utf8_prefix(const unsigned char* bytes, std::size_t length,
                              bool& cut) {
    cut = false;
    std::size_t i = 0;
    while (i < length) {
        i += ascii_prefix(bytes + i, length - i);
        if (i == length) return i;
        const unsigned char c = bytes[i];
        std::size_t extra;
        unsigned low = 0x80, high = 0xBF; // bounds of the second byte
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
            // 80 to C1 and F5 to FF start no valid character.
            return i;
        }
        const std::size_t have = length - i - 1;
        for (std::size_t k = 1; k <= extra; ++k) {
            // Tested per byte, so a bad byte wins over a short end: a final E2 82 sets `cut`, a
            // final E2 41 does not.
            if (k > have) {
                cut = true;
                return i;
            }
            const unsigned char b = bytes[i + k];
            const bool ok = k == 1 ? (b >= low && b <= high) : (b & 0xC0) == 0x80;
            if (!ok) return i;
        }
        i += extra + 1;
    }
    return i;
}

bool is_valid_utf8(const unsigned char* bytes, std::size_t length) {
    bool cut = false;
    return valid_utf8_prefix(bytes, length, cut) == length;
}

bool is_nonascii_utf8(const unsigned char* bytes, std::size_t length) {
    const std::size_t ascii = ascii_prefix(bytes, length);
    // Empty input leaves here too, as 0 == 0.
    if (ascii == length) return false;
    return is_valid_utf8(bytes + ascii, length - ascii);
}

} // namespace lorvane
