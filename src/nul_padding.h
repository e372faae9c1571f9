// NUL padding: NUL bytes at the ends of bytes are a C string's terminator
// or a fixed-width field's padding, no part of the text; in UTF-16 and
// UTF-32, so are the all-zero code units at the end.
#ifndef LORVANE_NUL_PADDING_H
#define LORVANE_NUL_PADDING_H

#include <cstddef>

namespace lorvane {

// The length of bytes[0, length) without the code units of `unit` bytes
// (whole ones: `length` is a multiple of `unit`) that are all zero at the
// end.
inline std::size_t length_before_padding(const unsigned char* bytes, std::size_t length,
                                         std::size_t unit) {
    while (length >= unit) {
        const unsigned char* last = bytes + length - unit;
        for (std::size_t k = 0; k < unit; ++k)
            if (last[k] != 0) return length;
        length -= unit;
    }
    return length;
}

struct Span {
    std::size_t start;
    std::size_t length;
};

// The bytes between NUL padding at the start and at the end.
inline Span without_padding(const unsigned char* bytes, std::size_t length) {
    std::size_t start = 0;
    while (start < length && bytes[start] == 0) ++start;
    return Span{start, length_before_padding(bytes + start, length - start, 1)};
}

} // namespace lorvane

#endif
