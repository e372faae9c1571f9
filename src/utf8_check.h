// Whether bytes are valid UTF-8, as R's validUTF8() judges it: no
// overlong forms, no surrogates, nothing above U+10FFFF.
#ifndef LORVANE_UTF8_CHECK_H
#define LORVANE_UTF8_CHECK_H

#include <cstddef>

namespace lorvane {

// Counts as valid only text with at least one byte of 0x80 or above:
// plain ASCII is valid UTF-8 too, but is told apart by the caller.
bool is_nonascii_utf8(const unsigned char* bytes, std::size_t length);

bool is_valid_utf8(const unsigned char* bytes, std::size_t length);

// The length of the longest valid UTF-8 prefix of the bytes. `cut` says
// whether what follows it is a character that the end of the bytes cut off
// (valid as far as it goes), rather than an invalid byte.
std::size_t valid_utf8_prefix(const unsigned char* bytes, std::size_t length,
                              bool& cut);

} // namespace lorvane

#endif
