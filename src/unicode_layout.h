// Names the Unicode form of bytes that hold NUL. The charset detector
// counts NUL as ASCII, so UTF-16 and UTF-32 text, which is full of NUL
// bytes, is judged here instead; no other charset it knows holds NUL.
#ifndef LORVANE_UNICODE_LAYOUT_H
#define LORVANE_UNICODE_LAYOUT_H

#include <cstddef>

namespace lorvane {

// For bytes that contain at least one NUL byte:
// - "UTF-32" or "UTF-16" when they open with that form's byte-order mark
//   (either order) and the rest is text in that order: iconv() decodes
//   them with the mark under these names;
// - "UTF-32LE", "UTF-32BE", "UTF-16LE" or "UTF-16BE" when, without a
//   mark, the bytes are text in exactly that form;
// - "" otherwise: binary data.
// Text means valid code units (surrogates paired, code points up to
// U+10FFFF) and no code point that text does not hold: U+0000, control
// characters other than tab, line feed, vertical tab, form feed, carriage
// return and escape, noncharacters, or private-use characters. For UTF-16
// without a mark, the NUL bytes must also fall where that byte order puts
// them: in the high byte of ASCII and Latin-1 characters. An incomplete
// last code unit (bytes cut off at an arbitrary length) is ignored.
const char* unicode_layout(const unsigned char* bytes, std::size_t length);

// Whether the bytes open with a UTF-16 or UTF-32 byte-order mark.
bool starts_with_unicode_mark(const unsigned char* bytes, std::size_t length);

} // namespace lorvane

#endif
