// Splits a fuzzer's input into a few control bytes and the data, and cuts
// the data into pieces at places the input chooses, so a target can
// compare what its code makes of the data in one piece and in many.
#ifndef LORVANE_FUZZ_INPUT_H
#define LORVANE_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;

    // Takes one control byte from the front (0 when none is left).
    std::uint8_t take() {
        if (size == 0) return 0;
        const std::uint8_t byte = data[0];
        ++data;
        --size;
        return byte;
    }
};

// Piece lengths for `size` bytes: each is 1 to 16 times (seed & 15) + 1,
// varied by the seed, so pieces of one byte are common.
inline std::vector<std::size_t> piece_lengths(std::size_t size, std::uint8_t seed) {
    std::vector<std::size_t> lengths;
    std::uint32_t state = seed * 2654435761u + 1;
    std::size_t done = 0;
    while (done < size) {
        state = state * 1103515245u + 12345u;
        std::size_t length = 1 + (state >> 16) % ((seed & 15u) + 1u);
        if (length > size - done) length = size - done;
        lengths.push_back(length);
        done += length;
    }
    return lengths;
}

#endif
