// The single-byte charsets whose wrong decoding of UTF-8 fixMojibake()
// undoes, and the code point of each of their bytes 0x80-0xFF. The data
// is mojibake_tables.cpp, written by tools/make-mojibake-tables.R from
// iconv(); the order of the charsets is the order they are preferred in
// on a tie, and the charset numbers of mojibake_charsets.h (kLatin, ...)
// follow it.
#ifndef LORVANE_MOJIBAKE_TABLES_H
#define LORVANE_MOJIBAKE_TABLES_H

#include <cstdint>

namespace lorvane {
namespace mojibake {

constexpr int kCharsetCount = 7;
extern const char* const kCharsetNames[kCharsetCount];
// 0 marks a byte the charset leaves undefined.
extern const std::uint16_t kHighHalf[kCharsetCount][128];

} // namespace mojibake
} // namespace lorvane

#endif
