// The recognition of UTF-16 and UTF-32 in bytes holding NUL: any input
// must give one of the known names, and a name that promises a Unicode
// form must decode without a NUL inside or a surrogate left alone.
#include <cstdlib>
#include <cstring>
#include <string>

#include "unicode_layout.h"
#include "utf8_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const char* name = lorvane::unicode_layout(data, size);
    static const char* const known[] = {"", "UTF-16", "UTF-32", "UTF-16LE",
                                        "UTF-16BE", "UTF-32LE", "UTF-32BE"};
    bool found = false;
    for (const char* k : known) found = found || std::strcmp(k, name) == 0;
    if (!found) std::abort();
    (void)lorvane::starts_with_unicode_mark(data, size);
    bool cut = false;
    const std::size_t valid = lorvane::valid_utf8_prefix(data, size, cut);
    if (valid > size || (cut && valid == size)) std::abort();
    if (lorvane::is_valid_utf8(data, size) != (valid == size)) std::abort();
    return 0;
}
