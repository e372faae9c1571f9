// The letter model fixMojibake() uses to tell which byte a lossy
// WINDOWS-1252 decode lost (see mojibake.cpp and mojibake_letter_model.cpp): counts of letters, and of
// pairs and triples of letters one of which a lost byte can give, in text
// written for the package. The tables are in mojibake_model.cpp, written
// by tools/make-mojibake-model.R, as one array of bytes that
// model_tables() in mojibake_letter_model.cpp reads back:
//
//   for each symbol (letters folded to small ones, sorted; symbol i + 1 is
//   the i-th, symbol 0 a word boundary): its code point less the one
//   before, how often it occurs, how many symbols follow it;
//   for each pair a, b kept (a * 4096 + b, sorted): the key less the one
//   before, how often b follows a, how many symbols follow the pair;
//   for each triple a, b, c kept (a << 20 | b << 10 | c, all below 1024,
//   sorted): the key less the one before, how often c follows a and b;
//
// each number in unsigned LEB128 (seven bits a byte, low first).
#ifndef LORVANE_MOJIBAKE_MODEL_H
#define LORVANE_MOJIBAKE_MODEL_H

#include <cstddef>
#include <cstdint>

namespace lorvane {
namespace mojibake {
namespace model {

extern const std::size_t kSymbolCount;
extern const std::size_t kPairCount;
extern const std::size_t kTripleCount;
extern const std::uint32_t kBoundaryCount;      // word boundaries
extern const std::uint32_t kBoundaryFollowers;  // symbols that follow one
extern const std::uint32_t kTotal;              // symbols, boundaries included
extern const std::size_t kDataSize;
extern const unsigned char kData[];

} // namespace model
} // namespace mojibake
} // namespace lorvane

#endif
