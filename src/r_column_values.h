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
#include <vector>

#include "r_address_table.h"
#include "r_answer_cache.h"
#include "r_calls.h"
#include "r_prefetch.h"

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
    // A hash of the bytes taken eight at a time: R's thread reads every
    // distinct value once here, so this is to be cheap per byte.
    static std::uint64_t bytes_hash(const char* data, std::size_t length);

    std::int32_t value_of(const char* data, std::size_t length, bool layout);
    void grow();
    // Room for the distinct values of `elements` elements, so that the
    // table seldom grows (up to 2^18 slots; it grows past that).
    void reserve(std::size_t elements);

    std::vector<ColumnValue> values_;
    std::vector<SEXP> strings_;
    std::vector<std::int32_t> of_element_;
    // Open addressing by bytes_hash(): each slot a value's number (-1
    // empty), with that value's hash beside it.
    std::vector<std::int32_t> by_bytes_ = std::vector<std::int32_t>(64, -1);
    std::vector<std::uint64_t> slot_hash_ = std::vector<std::uint64_t>(64, 0);
};

inline std::uint64_t ColumnValues::bytes_hash(const char* data, std::size_t length) {
    const std::uint64_t k = UINT64_C(0x9E3779B97F4A7C15);
    std::uint64_t h = length * k;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, data + i, length - i);
    h = (h ^ w) * k;
    return h ^ (h >> 32);
}

inline void ColumnValues::grow() {
    const std::size_t size = by_bytes_.size() * 2, mask = size - 1;
    std::vector<std::int32_t> slots(size, -1);
    std::vector<std::uint64_t> hashes(size, 0);
    for (std::size_t at = 0; at < by_bytes_.size(); ++at) {
        if (by_bytes_[at] < 0) continue;
        std::size_t to = static_cast<std::size_t>(slot_hash_[at]) & mask;
        while (slots[to] >= 0) to = (to + 1) & mask;
        slots[to] = by_bytes_[at];
        hashes[to] = slot_hash_[at];
    }
    by_bytes_.swap(slots);
    slot_hash_.swap(hashes);
}

inline void ColumnValues::reserve(std::size_t elements) {
    std::size_t size = by_bytes_.size();
    while (size < 2 * elements && size < (std::size_t(1) << 18)) size *= 2;
    if (size == by_bytes_.size() || !values_.empty()) return;
    by_bytes_.assign(size, -1);
    slot_hash_.assign(size, 0);
}

inline std::int32_t ColumnValues::value_of(const char* data, std::size_t length, bool layout) {
    const std::uint64_t hash = bytes_hash(data, length) ^ (layout ? 1 : 0);
    const std::size_t mask = by_bytes_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; by_bytes_[at] >= 0; at = (at + 1) & mask) {
        if (slot_hash_[at] != hash) continue;
        const ColumnValue& v = values_[static_cast<std::size_t>(by_bytes_[at])];
        if (v.length == length && v.layout == layout &&
            (length == 0 || std::memcmp(v.data, data, length) == 0))
            return by_bytes_[at];
    }
    if (values_.size() >= static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("more distinct values than one column can hold");
    const std::int32_t value = static_cast<std::int32_t>(values_.size());
    by_bytes_[at] = value;
    slot_hash_[at] = hash;
    values_.push_back(ColumnValue{data, length, layout});
    if (2 * values_.size() > by_bytes_.size()) grow();
    return value;
}

inline void ColumnValues::collect_strings(SEXP x, SEXP keep, Pace& pace) {
    const R_xlen_t n = Rf_xlength(x);
    of_element_.resize(static_cast<std::size_t>(n));
    reserve(static_cast<std::size_t>(n));
    AddressTable seen;
    const SEXP* stored = stored_elements(x);
    for (R_xlen_t i = 0; i < n; ++i) {
        // Strings are scattered over R's heap: asking for one a few places
        // ahead hides most of the wait for memory.
        if (stored != nullptr && i + kPrefetchAhead < n) prefetch_string(stored[i + kPrefetchAhead]);
        const SEXP element = stored != nullptr ? stored[i] : string_element(x, i);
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
    reserve(static_cast<std::size_t>(n));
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
