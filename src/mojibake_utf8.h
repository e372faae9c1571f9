// The UTF-8 decoding and encoding of fixMojibake(), strict: overlong
// forms, surrogates and code points beyond U+10FFFF are invalid. Plain
// C++, no R headers.
#ifndef LORVANE_MOJIBAKE_UTF8_H
#define LORVANE_MOJIBAKE_UTF8_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lorvane {
namespace mojibake {

// Decodes one UTF-8 sequence at p (p < end, *p >= 0x80); returns its
// length, or 0 when it is invalid (overlong, surrogate, beyond U+10FFFF,
// truncated).
inline int decode_one(const unsigned char* p, const unsigned char* end, char32_t& cp) {
    const unsigned char c = p[0];
    int need;
    if (c < 0xC2) return 0;
    if (c < 0xE0) { need = 1; cp = c & 0x1F; }
    else if (c < 0xF0) { need = 2; cp = c & 0x0F; }
    else if (c < 0xF5) { need = 3; cp = c & 0x07; }
    else return 0;
    if (end - p <= need) return 0;
    const unsigned char c1 = p[1];
    if (c == 0xE0 && c1 < 0xA0) return 0;
    if (c == 0xED && c1 > 0x9F) return 0;
    if (c == 0xF0 && c1 < 0x90) return 0;
    if (c == 0xF4 && c1 > 0x8F) return 0;
    for (int i = 1; i <= need; ++i) {
        const unsigned char ci = p[i];
        if ((ci & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (ci & 0x3F);
    }
    return need + 1;
}

// Decodes UTF-8 from p to end already known to be valid (first_look() has
// read it whole) into out, without checking it again; returns the end of
// what it wrote.
inline char32_t* decode_valid_to(const unsigned char* p, const unsigned char* const end, char32_t* out) {
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *out++ = c;
            ++p;
        } else if (c < 0xE0) {
            *out++ = static_cast<char32_t>(c & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
        } else if (c < 0xF0) {
            *out++ = static_cast<char32_t>(c & 0x0F) << 12 | static_cast<char32_t>(p[1] & 0x3F) << 6 |
                     (p[2] & 0x3F);
            p += 3;
        } else {
            *out++ = static_cast<char32_t>(c & 0x07) << 18 | static_cast<char32_t>(p[1] & 0x3F) << 12 |
                     static_cast<char32_t>(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            p += 4;
        }
    }
    return out;
}

// Decodes and checks the UTF-8 from p to end into out (room for one code
// point a byte); returns the end of what it wrote, or nullptr when the
// bytes are not valid UTF-8.
inline char32_t* decode_checking(const unsigned char* p, const unsigned char* const end, char32_t* out) {
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            // Plain ASCII, eight bytes at a time where it goes on.
            *out++ = c;
            ++p;
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ULL) break;
                for (int j = 0; j < 8; ++j) out[j] = p[j];
                out += 8;
                p += 8;
            }
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {   // two bytes, the most common
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) return nullptr;
            *out++ = static_cast<char32_t>(c & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
            continue;
        }
        char32_t cp;
        const int n = decode_one(p, end, cp);
        if (n == 0) return nullptr;
        *out++ = cp;
        p += n;
    }
    return out;
}

// The code points of bytes whose first `checked` are known to be valid
// UTF-8 (the rest are checked); false when the bytes are not valid UTF-8.
inline bool decode_checked(const char* bytes, std::size_t length, std::size_t checked,
                           std::vector<char32_t>& cps) {
    cps.resize(length);   // never more code points than bytes
    const unsigned char* const p = reinterpret_cast<const unsigned char*>(bytes);
    char32_t* const out = decode_checking(p + checked, p + length, decode_valid_to(p, p + checked, cps.data()));
    if (out == nullptr) return false;
    cps.resize(static_cast<std::size_t>(out - cps.data()));
    return true;
}

// Writes cp as UTF-8 at out (room for 4 bytes); returns the end.
inline char* encode_to(char32_t cp, char* out) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The UTF-8 of code points, in place of what `out` held.
inline void encode_all(const std::vector<char32_t>& cps, std::string& out) {
    out.resize(4 * cps.size());
    char* const first = &out[0];
    char* end = first;
    for (const char32_t cp : cps) end = encode_to(cp, end);
    out.resize(static_cast<std::size_t>(end - first));
}

// The code point of a whole UTF-8 sequence of n bytes, or 0 when the
// bytes are no valid sequence.
inline char32_t decode_bytes(const unsigned char* b, int n) {
    char32_t cp = 0;
    return decode_one(b, b + n, cp) == n ? cp : 0;
}

} // namespace mojibake
} // namespace lorvane

#endif
