#include "hz_decoder.h"

namespace lorvane {

bool decode_hz(const char* text, std::size_t length, bool lenient,
               std::string& out) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    out.clear();
    out.reserve(length);
    bool gb = false;
    std::size_t i = 0;
    while (i < length) {
        const unsigned char c = bytes[i];
        const unsigned char next = i + 1 < length ? bytes[i + 1] : 0;
        if (c == '~' && gb && next == '}') {
            gb = false;
            i += 2;
        } else if (c == '~' && !gb && next == '{') {
            gb = true;
            i += 2;
        } else if (c == '~' && !gb && next == '~') {
            out += '~';
            i += 2;
        } else if (c == '~' && !gb && (next == '\n' || next == '\r')) {
            i += 2; // the line goes on
            if (next == '\r' && i < length && bytes[i] == '\n') ++i;
        } else if (gb && c >= 0x21 && c <= 0x7E && next >= 0x21 && next <= 0x7E) {
            out += static_cast<char>(c | 0x80);
            out += static_cast<char>(next | 0x80);
            i += 2;
        } else if (gb && (c == '\n' || c == '\r')) {
            // A line break ends GB mode in text that forgot its "~}".
            gb = false;
            out += static_cast<char>(c);
            ++i;
        } else if (!gb && c < 0x80 && c != '~') {
            out += static_cast<char>(c);
            ++i;
        } else {
            if (!lenient) return false;
            out += static_cast<char>(c);
            ++i;
        }
    }
    return true;
}

} // namespace lorvane
