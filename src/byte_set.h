// A set of byte values (0 to 255), as 256 bits. A column's judgement keeps
// the set of bytes each short value holds: whether a value reads in a
// charset read by a table, and whether two such charsets read it alike,
// then depend only on that set (charset_reader.h), and no reading is made.
#ifndef LORVANE_BYTE_SET_H
#define LORVANE_BYTE_SET_H

#include <cstddef>
#include <cstdint>

namespace lorvane {

struct ByteSet {
    std::uint64_t words[4] = {0, 0, 0, 0};

    void add(unsigned char byte) { words[byte >> 6] |= std::uint64_t(1) << (byte & 63); }
    bool has(unsigned char byte) const { return (words[byte >> 6] >> (byte & 63)) & 1; }
    // Whether every byte of this set is in `other`.
    bool within(const ByteSet& other) const {
        return (words[0] & ~other.words[0]) == 0 && (words[1] & ~other.words[1]) == 0 &&
               (words[2] & ~other.words[2]) == 0 && (words[3] & ~other.words[3]) == 0;
    }
};

inline ByteSet bytes_of(const char* data, std::size_t length) {
    ByteSet set;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < length; ++i) set.add(bytes[i]);
    return set;
}

} // namespace lorvane

#endif
