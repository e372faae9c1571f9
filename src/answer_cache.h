// Remembers, during one call, the answer given for each string object, so
// that a value repeated through a column is detected once.
#ifndef LORVANE_ANSWER_CACHE_H
#define LORVANE_ANSWER_CACHE_H

#include <Rinternals.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#ifndef LORVANE_CACHE_BITS
#define LORVANE_CACHE_BITS 12
#endif

namespace lorvane {

// A direct-mapped table keyed on the address of the element's string object
// (CHARSXP). R keeps one object per distinct string and encoding, so equal
// values in a vector usually share an address. An address is a sound key
// only while its object stays alive for the whole call: a dead string's
// address can be reused by a new string with other bytes. The caller must
// therefore use the cache only for vectors that hold their elements.
//
// The table has a fixed size (4,096 slots, 64 KB, by default) that never
// grows with the input; a later value that maps to a taken slot replaces
// the earlier one. Small vectors get a table no larger than they are.
class AnswerCache {
public:
    explicit AnswerCache(R_xlen_t n) : shift_(64 - bits_for(n)) {
        if (n > 1) slots_.resize(std::size_t(1) << bits_for(n));
    }

    bool enabled() const { return !slots_.empty(); }

    // The answer stored for this string object, or nullptr.
    SEXP find(SEXP key) const {
        const Slot& slot = slots_[index(key)];
        return slot.key == key ? slot.answer : nullptr;
    }

    void store(SEXP key, SEXP answer) { slots_[index(key)] = Slot{key, answer}; }

private:
    struct Slot {
        SEXP key;
        SEXP answer;
    };

    static int bits_for(R_xlen_t n) {
        int bits = 1;
        while (bits < LORVANE_CACHE_BITS && (R_xlen_t(1) << bits) < n) ++bits;
        return bits;
    }

    // Fibonacci hashing: string objects sit close together in R's heap, and
    // the multiplication spreads neighbouring addresses over the table.
    std::size_t index(SEXP key) const {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>(
            ((address >> 3) * UINT64_C(0x9E3779B97F4A7C15)) >> shift_);
    }

    int shift_;
    std::vector<Slot> slots_;
};

} // namespace lorvane

#endif
