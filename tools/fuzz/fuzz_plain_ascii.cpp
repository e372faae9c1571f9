// The plain-ASCII scan against the plainest reading of its rule: every
// byte below 0x80, no ESC, no "~" directly followed by "{".
#include <cstdlib>

#include "plain_ascii.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    bool expected = true;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] >= 0x80 || data[i] == 0x1B) expected = false;
        if (i > 0 && data[i] == '{' && data[i - 1] == '~') expected = false;
    }
    if (lorvane::is_plain_ascii(reinterpret_cast<const char*>(data), size) != expected)
        std::abort();
    return 0;
}
