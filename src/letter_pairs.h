// The letter pairs of a reading, the text model of a charset in a column.
// A pair is two adjacent letters or marks, compared in lower case, at
// least one of them non-ASCII (every charset here reads ASCII alike, so
// ASCII pairs say nothing about the charset). Pairs with a space or
// punctuation are left out: those match across scripts (Hebrew read as
// Greek still shared ~28% of a Greek text's pairs with them). Case is
// folded because two readings often differ only in capitals.
// Uses no R API.
#ifndef LORVANE_LETTER_PAIRS_H
#define LORVANE_LETTER_PAIRS_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lorvane {

// The pairs of the code points, in order, repeats kept, replacing `keys`.
void letter_pairs(const std::vector<std::uint32_t>& text, std::vector<std::uint64_t>& keys);

// The non-ASCII letters and marks of the code points, in lower case, in
// order, repeats kept, replacing `keys`: a model of these is much denser
// than one of pairs, so a few short values already show which letters a
// column's text uses (a Turkish column has ş, ğ and ı, and no à, ò or å).
void single_letters(const std::vector<std::uint32_t>& text, std::vector<std::uint64_t>& keys);

// Signs of a misreading that odd spots do not count, one each: a non-ASCII
// symbol (KOI8-R Russian read as IBM866 is all box drawing, and no letter
// is left to pair); a combining mark of a script that follows no letter of
// that script (Turkish "ği" read as WINDOWS-1256 starts with an Arabic
// vowel mark, French "ère" read as TIS-620 with a Thai tone mark); a
// left-to-right or right-to-left mark between two letters (Turkish ı read
// as WINDOWS-1256).
std::size_t misread_signs(const std::vector<std::uint32_t>& text);

// Sorted and without repeats, for "pairs of one reading the other lacks".
void distinct_pairs(std::vector<std::uint64_t>& keys);

// The keys of `a` (distinct, sorted) that `b` (distinct, sorted) does not
// hold, appended to `out`.
void pairs_missing(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                   std::vector<std::uint64_t>& out);

// How often each pair occurs in the readings of a charset's values.
class PairModel {
public:
    void add(const std::vector<std::uint64_t>& keys) {
        for (std::uint64_t key : keys) ++counts_[key];
    }
    int count(std::uint64_t key) const {
        const auto found = counts_.find(key);
        return found == counts_.end() ? 0 : found->second;
    }

private:
    std::unordered_map<std::uint64_t, int> counts_;
};

} // namespace lorvane

#endif
