#include "hz_decoder.h"

namespace lorvane {

// Decodes byte c, given the byte after it (-1 at the end of the text);
// took_next says whether that byte was used up too.
bool HzDecoder::step(unsigned char c, int next, bool lenient, std::string& out,
                     bool& took_next) {
    took_next = false;
    if (c == '~' && gb_ && next == '}') {
        gb_ = false;
        took_next = true;
    } else if (c == '~' && !gb_ && next == '{') {
        gb_ = true;
        took_next = true;
    } else if (c == '~' && !gb_ && next == '~') {
        out += '~';
        took_next = true;
    } else if (c == '~' && !gb_ && (next == '\n' || next == '\r')) {
        // The line goes on; a CR LF pair loses its LF below.
        took_next = true;
        if (next == '\r') held_ = -2;
    } else if (gb_ && c >= 0x21 && c <= 0x7E && next >= 0x21 && next <= 0x7E) {
        out += static_cast<char>(c | 0x80);
        out += static_cast<char>(next | 0x80);
        took_next = true;
    } else if (gb_ && (c == '\n' || c == '\r')) {
        // A line break ends GB mode in text that forgot its "~}".
        gb_ = false;
        out += static_cast<char>(c);
    } else if (!gb_ && c < 0x80 && c != '~') {
        out += static_cast<char>(c);
    } else {
        if (!lenient) return false;
        out += static_cast<char>(c);
    }
    return true;
}

bool HzDecoder::decode(const char* text, std::size_t length, bool last,
                       bool lenient, std::string& out) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    // The line joined by "~" CR goes on after its LF.
    if (held_ == -2) {
        if (length == 0 && !last) return true;
        held_ = -1;
        if (length > 0 && bytes[0] == '\n') ++i;
    }
    if (held_ >= 0) {
        const int next = i < length ? bytes[i] : -1;
        if (next < 0 && !last) return true;
        const unsigned char c = static_cast<unsigned char>(held_);
        held_ = -1;
        bool took_next = false;
        if (!step(c, next, lenient, out, took_next)) return false;
        if (took_next) ++i;
        if (held_ == -2) {
            held_ = -1;
            if (i < length && bytes[i] == '\n') ++i;
            else if (i == length && !last) held_ = -2;
        }
    }
    while (i < length) {
        const unsigned char c = bytes[i];
        if (i + 1 == length && !last && (c == '~' || gb_)) {
            held_ = c; // its meaning waits for the next piece
            return true;
        }
        const int next = i + 1 < length ? bytes[i + 1] : -1;
        bool took_next = false;
        if (!step(c, next, lenient, out, took_next)) return false;
        i += took_next ? 2 : 1;
        if (held_ == -2) {
            held_ = -1;
            if (i < length && bytes[i] == '\n') ++i;
            else if (i == length && !last) held_ = -2;
        }
    }
    return true;
}

} // namespace lorvane
