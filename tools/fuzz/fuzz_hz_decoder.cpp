// The HZ decoder: the same output and verdict for the text in one piece
// and cut into pieces wherever the input says.
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "hz_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* bytes, std::size_t size) {
    FuzzInput input{bytes, size};
    const std::uint8_t seed = input.take();
    const bool lenient = (input.take() & 1) != 0;
    const char* text = reinterpret_cast<const char*>(input.data);

    lorvane::HzDecoder whole;
    std::string once;
    const bool once_ok = whole.decode(text, input.size, true, lenient, once);

    lorvane::HzDecoder pieces;
    std::string cut;
    bool cut_ok = true;
    std::size_t done = 0;
    for (std::size_t length : piece_lengths(input.size, seed)) {
        const bool last = done + length == input.size;
        if (!pieces.decode(text + done, length, last, lenient, cut)) {
            cut_ok = false;
            break;
        }
        done += length;
    }
    if (input.size == 0) cut_ok = pieces.decode(text, 0, true, lenient, cut);
    if (once_ok != cut_ok) std::abort();
    if (once_ok && once != cut) std::abort();
    return 0;
}
