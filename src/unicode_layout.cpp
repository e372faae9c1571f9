#include "unicode_layout.h"

#include <cstdint>

#include "nul_padding.h"

namespace lorvane {

namespace {

enum class Order { little, big };

bool is_text_code_point(std::uint32_t c) {
    if (c < 0x20) {
        return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C ||
               c == 0x0D || c == 0x1B;
    }
    if (c >= 0x7F && c <= 0x9F) return false;        // DEL and C1 controls
    if (c >= 0xD800 && c <= 0xDFFF) return false;    // surrogates
    if (c >= 0xE000 && c <= 0xF8FF) return false;    // private use
    if (c >= 0xFDD0 && c <= 0xFDEF) return false;    // noncharacters
    if ((c & 0xFFFE) == 0xFFFE) return false;        // U+xxFFFE, U+xxFFFF
    if (c >= 0xF0000) return false;                  // private-use planes
    return true;
}

std::uint32_t unit32(const unsigned char* p, Order order) {
    if (order == Order::little) {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
               std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    return std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[1]) << 16 | std::uint32_t(p[0]) << 24;
}

std::uint32_t unit16(const unsigned char* p, Order order) {
    return order == Order::little ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8
                                  : std::uint32_t(p[1]) | std::uint32_t(p[0]) << 8;
}

// The number of whole code units of `size` bytes in bytes[0, length),
// leaving out trailing units that are all zero: padding, or a terminator.
std::size_t units_before_padding(const unsigned char* bytes, std::size_t length,
                                 std::size_t size) {
    return length_before_padding(bytes, length - length % size, size) / size;
}

// Whether bytes[0, length) are UTF-32 text in the given order; at least one
// whole code unit is required.
bool is_utf32_text(const unsigned char* bytes, std::size_t length, Order order) {
    const std::size_t units = units_before_padding(bytes, length, 4);
    if (units == 0) return false;
    for (std::size_t k = 0; k < units; ++k) {
        if (!is_text_code_point(unit32(bytes + 4 * k, order))) return false;
    }
    return true;
}

// Whether bytes[0, length) are UTF-16 text in the given order. Without a
// byte-order mark, the NUL bytes must also fall where that order puts them,
// and often enough: at least twice, and in one code unit of every 64.
bool is_utf16_text(const unsigned char* bytes, std::size_t length, Order order,
                   bool marked) {
    const std::size_t units = units_before_padding(bytes, length, 2);
    if (units == 0) return false;
    const int high = order == Order::little ? 1 : 0;
    std::size_t high_nuls = 0;
    std::size_t low_nuls = 0;
    for (std::size_t k = 0; k < units; ++k) {
        const unsigned char* p = bytes + 2 * k;
        high_nuls += p[high] == 0;
        low_nuls += p[1 - high] == 0;
        std::uint32_t c = unit16(p, order);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (k + 1 == units) break; // a pair cut off at the end
            const std::uint32_t low = unit16(p + 2, order);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++k;
            high_nuls += p[2 + high] == 0;
            low_nuls += p[3 - high] == 0;
        }
        if (!is_text_code_point(c)) return false;
    }
    // Characters whose code unit has a zero low byte (U+0100, U+4E00, ...)
    // put NUL in the other place; in text they are far fewer than ASCII.
    // A stray NUL or two in 8-bit text makes code units that pass as text
    // too; evidence that scales with the length tells the two apart.
    return marked || (high_nuls >= 2 && 64 * high_nuls >= units &&
                      2 * low_nuls <= high_nuls);
}

bool starts_with(const unsigned char* bytes, std::size_t length,
                 const unsigned char* mark, std::size_t mark_length) {
    if (length < mark_length) return false;
    for (std::size_t k = 0; k < mark_length; ++k) {
        if (bytes[k] != mark[k]) return false;
    }
    return true;
}

} // namespace

bool starts_with_unicode_mark(const unsigned char* bytes, std::size_t length) {
    if (length >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) ||
                        (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return true;
    return length >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE &&
           bytes[3] == 0xFF;
}

const char* unicode_layout(const unsigned char* bytes, std::size_t length) {
    static const unsigned char utf32_le[] = {0xFF, 0xFE, 0x00, 0x00};
    static const unsigned char utf32_be[] = {0x00, 0x00, 0xFE, 0xFF};
    static const unsigned char utf16_le[] = {0xFF, 0xFE};
    static const unsigned char utf16_be[] = {0xFE, 0xFF};

    // A UTF-32 little-endian mark starts like the UTF-16 one, so UTF-32 is
    // tried first; with a mark, the rest must be text in the mark's order.
    if (starts_with(bytes, length, utf32_le, 4) &&
        is_utf32_text(bytes + 4, length - 4, Order::little))
        return "UTF-32";
    if (starts_with(bytes, length, utf32_be, 4))
        return is_utf32_text(bytes + 4, length - 4, Order::big) ? "UTF-32" : "";
    if (starts_with(bytes, length, utf16_le, 2))
        return is_utf16_text(bytes + 2, length - 2, Order::little, true) ? "UTF-16" : "";
    if (starts_with(bytes, length, utf16_be, 2))
        return is_utf16_text(bytes + 2, length - 2, Order::big, true) ? "UTF-16" : "";

    // Without a mark: UTF-32 is the stricter test (a code unit above
    // U+10FFFF is no text), so it goes first.
    if (is_utf32_text(bytes, length, Order::little)) return "UTF-32LE";
    if (is_utf32_text(bytes, length, Order::big)) return "UTF-32BE";
    if (is_utf16_text(bytes, length, Order::little, false)) return "UTF-16LE";
    if (is_utf16_text(bytes, length, Order::big, false)) return "UTF-16BE";
    return "";
}

} // namespace lorvane
