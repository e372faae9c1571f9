// A charset name is not a converter: the names the detector reports are
// mapped to the converters that decode real text in those charsets
// correctly, and each to the first spelling the platform's converter knows.
#ifndef LORVANE_CONVERTER_NAMES_H
#define LORVANE_CONVERTER_NAMES_H

#include <memory>
#include <string>
#include <vector>

#include "utf8_converter.h"

namespace lorvane {

// The converter names to try, in order, for a charset name.
std::vector<std::string> converter_aliases(const std::string& charset);

// The first of those the platform's converter accepts (to UTF-8), or "".
// Remembered for the session, for a bounded number of names.
std::string resolve_converter(const std::string& charset);

// Whether the charset is HZ-GB-2312, which the package decodes itself.
bool is_hz(const std::string& charset);

// The converter to UTF-8 for a charset named by the detector or a caller:
// the platform's converter that decodes it (resolve_converter()), opened
// with the charset's code unit size, HZ decoded by the package.
struct CharsetConverter {
    std::unique_ptr<Utf8Converter> converter; // null when there is none
    std::string name;    // the platform's name of the converter, or ""
    int unit_size = 1;   // code_unit_size(name)
    std::string failure; // without a converter: "no charset found" (no name
                         // given) or "no converter for <charset>"
};
CharsetConverter open_charset_converter(const std::string& charset);

} // namespace lorvane

#endif
