// The flat table behind char_info(), expanded once from the compact runs
// and stretches of unicode_class_data.cpp (192 KB).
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

} // namespace

const CharTable& CharTable::get() {
    static const Table built;
    static const CharTable table{built.value.data(), built.lower.data()};
    return table;
}

} // namespace lorvane
