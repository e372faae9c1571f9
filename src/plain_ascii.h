// Recognises bytes that the charset detector can only call plain ASCII.
#ifndef LORVANE_PLAIN_ASCII_H
#define LORVANE_PLAIN_ASCII_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lorvane {

namespace detail {

constexpr std::uint64_t kEveryByte = UINT64_C(0x0101010101010101);
constexpr std::uint64_t kHighBits = UINT64_C(0x8080808080808080);

// Whether any byte of the word is zero (exact as a yes/no answer).
inline bool has_zero_byte(std::uint64_t word) {
    return ((word - kEveryByte) & ~word & kHighBits) != 0;
}

inline bool has_byte(std::uint64_t word, unsigned char byte) {
    return has_zero_byte(word ^ (kEveryByte * byte));
}

} // namespace detail

// True when every byte is below 0x80, none is ESC (0x1B) and no "~" is
// directly followed by "{". Such input never leaves the detector's
// plain-ASCII state, so its answer does not depend on the bytes: one
// element of the class stands for all. The bytes are read sixteen at a time
// with SSE2 where the compiler has it, else eight at a time in a machine
// word; "{" is rare in text, so pairs are looked for only when one was seen.
inline bool is_plain_ascii(const char* text, std::size_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    bool brace = false;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i escape = _mm_set1_epi8(0x1B);
    const __m128i open_brace = _mm_set1_epi8('{');
    for (; i + 16 <= length; i += 16) {
        const __m128i block =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // The sign bit of each byte is its high bit.
        const int stop = _mm_movemask_epi8(block) |
                         _mm_movemask_epi8(_mm_cmpeq_epi8(block, escape));
        if (stop != 0) return false;
        brace = brace || _mm_movemask_epi8(_mm_cmpeq_epi8(block, open_brace)) != 0;
    }
#endif
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if ((word & detail::kHighBits) != 0 || detail::has_byte(word, 0x1B))
            return false;
        brace = brace || detail::has_byte(word, '{');
    }
    for (; i < length; ++i) {
        if (bytes[i] >= 0x80 || bytes[i] == 0x1B) return false;
        brace = brace || bytes[i] == '{';
    }
    if (brace) {
        for (std::size_t j = 1; j < length; ++j) {
            if (bytes[j] == '{' && bytes[j - 1] == '~') return false;
        }
    }
    return true;
}

} // namespace lorvane

#endif
