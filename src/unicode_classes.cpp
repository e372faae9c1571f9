// The flat table behind CharTable, expanded once from the compact runs
// and stretches of unicode_class_data.cpp (320 KB).
#include "unicode_classes.h"

#include <vector>

namespace lorvane {

namespace {

struct Table {
    std::vector<std::uint8_t> value;   // column class in the low 4 bits, script above
    std::vector<std::uint16_t> lower;
    std::vector<std::uint8_t> repair, script;
    int first_far = 0;                 // the first run from U+10000 on

    Table() : value(0x10000), lower(0x10000), repair(0x10000), script(0x10000) {
        using namespace unicode_data;
        // The runs must be sorted by start, since each one ends where the next begins; the last
        // one here is cut at 0x10000, the size of the vectors.
        for (int r = 0; r < kRunCount && kRuns[r].start <= 0xFFFF; ++r) {
            const std::uint32_t end = r + 1 < kRunCount && kRuns[r + 1].start < 0x10000
                                          ? kRuns[r + 1].start : 0x10000;
            for (std::uint32_t cp = kRuns[r].start; cp < end; ++cp) {
                value[cp] = kRuns[r].value;
                repair[cp] = kRuns[r].repair_class;
                script[cp] = kRuns[r].repair_script;
            }
            // Ends as the index of the first run beyond U+FFFF. far_run() walks back from the last
            // run with no lower bound, so a run has to start at U+10000 exactly.
            first_far = r + 1;
        }
        // Every code point starts as its own lower-case form, so the stretches need to list only
        // those that change.
        for (int cp = 0; cp < 0x10000; ++cp) lower[cp] = static_cast<std::uint16_t>(cp);
        for (int s = 0; s < kStretches; ++s) {
            // A stretch is first code point, count, step and offset: {0x100, 3, 2, 1} would map
            // U+0100, U+0102 and U+0104 to the code point after each.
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
    // Holds bare pointers into the vectors of `built`, which therefore has to be static, made
    // first and left unchanged.
    static const CharTable table{built.value.data(), built.lower.data(), built.repair.data(),
                                 built.script.data(), unicode_data::kRuns + built.first_far,
                                 unicode_data::kRunCount - built.first_far};
    return table;
}

} // namespace lorvane
