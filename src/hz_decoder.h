// HZ-GB-2312 (RFC 1843): 7-bit text in which "~{" switches to GB2312 pairs
// written without their high bits and "~}" switches back; "~~" is a tilde
// and "~" before a line break joins the lines. Few converters know it, so
// the package decodes it to GB2312 bytes (EUC-CN) itself.
#ifndef LORVANE_HZ_DECODER_H
#define LORVANE_HZ_DECODER_H

#include <cstddef>
#include <string>

namespace lorvane {

// Decodes `length` bytes of HZ into `out` (GB2312 pairs with the high bit
// set, ASCII as it is). Returns false on a malformed sequence, unless
// `lenient`, in which case the bad byte is passed on as it is (and the
// converter that follows reports it).
bool decode_hz(const char* bytes, std::size_t length, bool lenient,
               std::string& out);

} // namespace lorvane

#endif
