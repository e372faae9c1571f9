/*
 * Turns code points into 64-bit keys for the text model, a pair or a single letter to a key, and
 * compares sorted key lists. CharTable supplies the class and lower-case form behind each key.
 * Lists come out in text order, so distinct_pairs() must run on both before pairs_missing().
 */
#include "letter_pairs.h"

#include <algorithm>

#include "odd_spots.h"
#include "unicode_classes.h"

namespace lorvane {

void letter_pairs(const std::vector<std::uint32_t>& text, std::vector<std::uint64_t>& keys) {
    keys.clear();
    const std::size_t n = text.size();
    if (n < 2) return;
    // A key holds the two lower-case code points (each below 0x110000).
    constexpr std::uint64_t kCodeSpace = 0x110000;
    const CharTable& table = CharTable::get();
    std::uint32_t last = 0;
    bool last_letter = false;
    for (std::size_t i = 0; i < n; ++i) {
        const CharInfo info = table.info(text[i]);
        const bool letter = is_letter(info.kind) || info.kind == CharClass::mark;
        // "aé" gives 97 * 0x110000 + 233; multiplying by the code space keeps different pairs from
        // sharing a key.
        if (i > 0 && letter && last_letter && (last > 127 || info.lower > 127))
            keys.push_back(std::uint64_t(last) * kCodeSpace + info.lower);
        // Set for non-letters too: a space clears last_letter, so letters on either side of it
        // never pair.
        last = info.lower;
        last_letter = letter;
    }
}

void single_letters(const std::vector<std::uint32_t>& text, std::vector<std::uint64_t>& keys) {
    keys.clear();
    const CharTable& table = CharTable::get();
    for (std::uint32_t p : text) {
        if (p < 0x80) continue;
        const CharInfo info = table.info(p);
        if (is_letter(info.kind) || info.kind == CharClass::mark) keys.push_back(info.lower);
    }
}

std::size_t misread_signs(const std::vector<std::uint32_t>& text) {
    return static_cast<std::size_t>(reading_signs(text).signs);
}

void distinct_pairs(std::vector<std::uint64_t>& keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

// std::set_difference needs both inputs sorted; earlier contents of `out` stay.
void pairs_missing(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                   std::vector<std::uint64_t>& out) {
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
}

} // namespace lorvane
