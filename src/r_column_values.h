// The distinct values of one column, collected on R's thread for a
// column's judgement: a character vector's strings, or a list of raw
// vectors (each element one value). Values are told apart by their bytes
// only, so the judgement depends on the set of values, not on their order,
// repeats, NA or encoding marks. Header-only: the entries that use it are
// one file (r_column_entries.cpp).
#ifndef LORVANE_R_COLUMN_VALUES_H
#define LORVANE_R_COLUMN_VALUES_H

#include "nul_padding.h"
#include "pace.h"
#include "shared_charset.h"

#include "r_api.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "r_address_table.h"
#include "r_answer_cache.h"
#include "r_calls.h"

namespace lorvane {

class ColumnValues {
public:
    // What an element is when it is no value.
    enum : std::int32_t {
        kMissing = -1, // NA, or NULL in a list
        kEmpty = -2    // "", raw(0) or only NUL bytes
    };

    // Collects the values of a character vector. The strings must stay
    // alive for the life of this object: they do while `x` holds them; for
    // a vector that makes its strings on demand (needs_keep()), they are
    // kept in `keep`, a protected character vector as long as `x`, else
    // R_NilValue.
    void collect_strings(SEXP x, SEXP keep, Pace& pace);
    // Whether collect_strings() needs `keep` for x.
    static bool needs_keep(SEXP x) { return stored_elements(x) == nullptr; }

    // Collects the values of a list of raw vectors and NULLs (checked by the
    // caller). Bytes with NUL only at their ends are the text between the
    // NUL bytes; with NUL inside, a value judged by its layout.
    void collect_raws(SEXP x, Pace& pace);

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

inline bool ColumnValues::Key::operator==(const Key& other) const {
    return length == other.length && layout == other.layout &&
           (length == 0 || std::memcmp(data, other.data, length) == 0);
}

inline std::int32_t ColumnValues::value_of(const char* data, std::size_t length, bool layout) {
    const Key key{data, length, layout, fnv1a(data, length)};
    const auto found = by_bytes_.find(key);
    if (found != by_bytes_.end()) return found->second;
    if (values_.size() >= static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("more distinct values than one column can hold");
    const std::int32_t value = static_cast<std::int32_t>(values_.size());
    by_bytes_.emplace(key, value);
    values_.push_back(ColumnValue{data, length, layout});
    return value;
}

inline void ColumnValues::collect_strings(SEXP x, SEXP keep, Pace& pace) {
    const R_xlen_t n = Rf_xlength(x);
    of_element_.resize(static_cast<std::size_t>(n));
    AddressTable seen;
    for (R_xlen_t i = 0; i < n; ++i) {
        const SEXP element = string_element(x, i);
        if (element == NA_STRING || LENGTH(element) == 0) {
            of_element_[i] = element == NA_STRING ? kMissing : kEmpty;
            pace.spend(0);
            continue;
        }
        std::int32_t value = seen.find(element);
        if (value < 0) {
            // A string made on demand lives as long as `keep` holds it, so
            // its address stands for it for the whole call.
            if (keep != R_NilValue) SET_STRING_ELT(keep, i, element);
            const std::size_t before = values_.size();
            const std::size_t length = static_cast<std::size_t>(LENGTH(element));
            value = value_of(R_CHAR(element), length, false);
            if (values_.size() > before) strings_.push_back(element);
            seen.add(element, value);
            pace.spend(length);
        } else {
            pace.spend(0);
        }
        of_element_[i] = value;
    }
}

inline void ColumnValues::collect_raws(SEXP x, Pace& pace) {
    const R_xlen_t n = Rf_xlength(x);
    of_element_.resize(static_cast<std::size_t>(n));
    for (R_xlen_t i = 0; i < n; ++i) {
        const SEXP element = list_element(x, i);
        if (element == R_NilValue) {
            of_element_[i] = kMissing;
            pace.spend(0);
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(XLENGTH(element));
        const unsigned char* raw = raw_bytes(element);
        const char* bytes = reinterpret_cast<const char*>(raw);
        const Span core = without_padding(raw, length);
        if (core.length == 0) {
            of_element_[i] = kEmpty;
        } else if (std::memchr(bytes + core.start, 0, core.length) != nullptr) {
            of_element_[i] = value_of(bytes, length, true);
        } else {
            of_element_[i] = value_of(bytes + core.start, core.length, false);
        }
        pace.spend(length);
    }
}

// The judgement of the collected values (shared_charset.h), looking at
// Ctrl-C and time limits through `pace` as it goes; the values' own
// answers through `own` when given.
inline ColumnCharsets judge_values(const ColumnValues& values, Detector& judge, Pace& pace,
                                   const OwnAnswers* own = nullptr,
                                   const JudgementWorkers* workers = nullptr) {
    return judge_column(values.values(), judge, pace, SharedRules(), own, workers);
}

} // namespace lorvane

#endif
