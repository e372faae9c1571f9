// The flat table behind char_info(), expanded once from the compact runs
// and stretches of unicode_classes.cpp: 64 K class-and-script bytes and
// 64 K lower-case forms (192 KB).
#include "unicode_classes.h"

#include <vector>

namespace lorvane {

namespace {

struct Table {
    std::vector<std::uint8_t> value;   // class in the low 4 bits, script above
    std::vector<std::uint16_t> lower;

    Table() : value(0x10000), lower(0x10000) {
        using namespace unicode_data;
        for (int r = 0; r < kRuns; ++r) {
            const int end = r + 1 < kRuns ? kRunStarts[r + 1] : 0x10000;
            for (int cp = kRunStarts[r]; cp < end; ++cp) value[cp] = kRunValues[r];
        }
        for (int cp = 0; cp < 0x10000; ++cp) lower[cp] = static_cast<std::uint16_t>(cp);
        for (int s = 0; s < kStretches; ++s) {
            const int* stretch = kLowerStretches[s];
            for (int k = 0; k < stretch[1]; ++k) {
                const int cp = stretch[0] + k * stretch[2];
                lower[cp] = static_cast<std::uint16_t>(cp + stretch[3]);
            }
        }
    }
};

const Table& table() {
    static const Table built;
    return built;
}

} // namespace

CharInfo char_info(std::uint32_t code_point) {
    if (code_point > 0xFFFF) return CharInfo{CharClass::other_letter, 0, code_point};
    const Table& t = table();
    const std::uint8_t v = t.value[code_point];
    return CharInfo{static_cast<CharClass>(v & 0x0F), v >> 4, t.lower[code_point]};
}

} // namespace lorvane
