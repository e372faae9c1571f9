// The distinct values of one column, collected on R's thread for a
// column's judgement: a character vector's strings, or a list of raw
// vectors (each element one value). Values are told apart by their bytes
// only, so the judgement depends on the set of values, not on their order,
// repeats, NA or encoding marks.
#ifndef LORVANE_COLUMN_VALUES_H
#define LORVANE_COLUMN_VALUES_H

#include "budget.h" // Rcpp.h, before Rinternals.h
#include "shared_charset.h"

#include <Rinternals.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lorvane {

class ColumnValues {
public:
    // What an element is when it is no value.
    static constexpr std::int32_t kMissing = -1; // NA, or NULL in a list
    static constexpr std::int32_t kEmpty = -2;   // "", raw(0) or only NUL bytes

    // Collects the values of a character vector. The strings must stay
    // alive for the life of this object: they do while `x` holds them; for
    // a vector that makes its strings on demand (needs_keep()), they are
    // kept in `keep`, a protected character vector as long as `x`, else
    // R_NilValue.
    void collect_strings(SEXP x, SEXP keep, Budget& budget);
    // Whether collect_strings() needs `keep` for x.
    static bool needs_keep(SEXP x) { return ALTREP(x) && DATAPTR_OR_NULL(x) == nullptr; }

    // Collects the values of a list of raw vectors and NULLs (checked by the
    // caller). Bytes with NUL only at their ends are the text between the
    // NUL bytes; with NUL inside, a value judged by its layout.
    void collect_raws(SEXP x, Budget& budget);

    // The distinct values, in order of first appearance.
    const std::vector<ColumnValue>& values() const { return values_; }
    // For a character vector, a string object of each value.
    SEXP string_of(std::size_t value) const { return strings_[value]; }
    // For each element, its value, kMissing or kEmpty.
    const std::vector<std::int32_t>& of_element() const { return of_element_; }

private:
    struct Key {
        const char* data;
        std::size_t length;
        bool layout;
        std::uint32_t hash;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash; }
    };

    std::int32_t value_of(const char* data, std::size_t length, bool layout);

    std::vector<ColumnValue> values_;
    std::vector<SEXP> strings_;
    std::vector<std::int32_t> of_element_;
    std::unordered_map<Key, std::int32_t, KeyHash> by_bytes_;
};

// The judgement of the collected values (shared_charset.h), looking at
// Ctrl-C and time limits through `budget` as it goes.
ColumnCharsets judge_values(const ColumnValues& values, Judge& judge, Budget& budget);

} // namespace lorvane

#endif
