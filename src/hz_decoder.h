// HZ-GB-2312 (RFC 1843): 7-bit text in which "~{" switches to GB2312 pairs
// written without their high bits and "~}" switches back; "~~" is a tilde
// and "~" before a line break joins the lines. Few converters know it, so
// the package decodes it to GB2312 bytes (EUC-CN) itself, piece by piece:
// the mode and a byte cut off at a piece's end carry over to the next.
#ifndef LORVANE_HZ_DECODER_H
#define LORVANE_HZ_DECODER_H

#include <cstddef>
#include <string>

namespace lorvane {

class HzDecoder {
public:
    // Appends the GB2312 form of in[0, length) to `out` (pairs with the
    // high bit set, ASCII as it is); `last` when the text ends there.
    // Returns false on a malformed sequence, unless `lenient`, in which
    // case the bad byte is passed on as it is (and the converter that
    // follows reports it).
    bool decode(const char* in, std::size_t length, bool last, bool lenient,
                std::string& out);
    void reset() {
        gb_ = false;
        held_ = -1;
    }

private:
    bool step(unsigned char c, int next, bool lenient, std::string& out,
              bool& took_next);

    bool gb_ = false;
    int held_ = -1; // a byte whose meaning depends on the next one
};

} // namespace lorvane

#endif
