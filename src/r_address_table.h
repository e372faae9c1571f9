// Numbers kept for string objects (CHARSXP), found by address. R keeps one
// object per distinct string and encoding mark, so a repeated value is found
// without reading its bytes. An address stands for its bytes only while the
// object stays alive: every user keeps the strings it adds alive for as
// long as the table holds them.
#ifndef LORVANE_R_ADDRESS_TABLE_H
#define LORVANE_R_ADDRESS_TABLE_H

#include "r_api.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lorvane {

// Fibonacci hashing: string objects sit close together in R's heap, and the
// multiplication spreads neighbouring addresses; callers take its top bits.
inline std::uint64_t address_hash(SEXP key) {
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(key);
    return (address >> 4) * UINT64_C(0x9E3779B97F4A7C15);
}

// An open-addressing table from string objects to numbers (a column's value
// numbers, a batch's items). It grows with the distinct objects, never with
// the repeats, and keeps its room when cleared for the next batch.
class AddressTable {
public:
    AddressTable() { resize(6); }

    // The number stored for the key, or -1.
    std::int32_t find(SEXP key) const {
        for (std::size_t at = slot(key);; at = (at + 1) & mask_) {
            if (keys_[at] == key) return values_[at];
            if (keys_[at] == nullptr) return -1;
        }
    }

    // The number of `key`, or `fresh` after storing it as the key's.
    std::int32_t find_or_add(SEXP key, std::int32_t fresh) {
        if (2 * (used_ + 1) > keys_.size()) grow();
        std::size_t at = slot(key);
        for (; keys_[at] != nullptr; at = (at + 1) & mask_) {
            if (keys_[at] == key) return values_[at];
        }
        keys_[at] = key;
        values_[at] = fresh;
        ++used_;
        return fresh;
    }

    // Stores a key that is not in the table yet.
    void add(SEXP key, std::int32_t value) { find_or_add(key, value); }

    void clear() {
        if (used_ == 0) return;
        std::fill(keys_.begin(), keys_.end(), nullptr);
        used_ = 0;
    }

private:
    void resize(int bits) {
        bits_ = bits;
        keys_.assign(std::size_t(1) << bits, nullptr);
        values_.assign(std::size_t(1) << bits, 0);
        mask_ = (std::size_t(1) << bits) - 1;
    }
    void grow() {
        std::vector<SEXP> old_keys(std::move(keys_));
        std::vector<std::int32_t> old_values(std::move(values_));
        resize(bits_ + 1);
        for (std::size_t k = 0; k < old_keys.size(); ++k) {
            if (old_keys[k] == nullptr) continue;
            std::size_t at = slot(old_keys[k]);
            while (keys_[at] != nullptr) at = (at + 1) & mask_;
            keys_[at] = old_keys[k];
            values_[at] = old_values[k];
        }
    }
    std::size_t slot(SEXP key) const {
        return static_cast<std::size_t>(address_hash(key) >> (64 - bits_));
    }

    std::vector<SEXP> keys_;
    std::vector<std::int32_t> values_;
    int bits_ = 0;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

} // namespace lorvane

#endif
