// The mojibake repair on any text: the scan's verdict agrees with the
// package's own UTF-8 check, only valid UTF-8 is ever repaired, and what a
// repair makes is valid UTF-8 that differs from its input.
#include <cstdlib>
#include <string>

#include "mojibake.h"
#include "utf8_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const lorvane::mojibake::Scan seen = lorvane::mojibake::scan(text, size);
    const bool valid = lorvane::is_valid_utf8(data, size);
    if ((seen == lorvane::mojibake::Scan::invalid) == valid) std::abort();
    if (seen != lorvane::mojibake::Scan::suspect) return 0;
    std::string out;
    if (lorvane::mojibake::repair(text, size, out)) {
        if (!lorvane::is_valid_utf8(reinterpret_cast<const unsigned char*>(out.data()), out.size()))
            std::abort();
        if (out == std::string(text, size)) std::abort();
    }
    return 0;
}
