// Remembers, during one call, the answer given for each string object, so
// that a value repeated through a column is detected once.
#ifndef LORVANE_R_ANSWER_CACHE_H
#define LORVANE_R_ANSWER_CACHE_H

#include "r_api.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "r_address_table.h"

// log2 of the number of slots; 14 gives 16,384 slots in 256 KB, which
// holds the distinct values of a typical column without costing distinct
// short strings a measurable cache miss (bench/cache-size.R measures both).
#ifndef LORVANE_CACHE_BITS
#define LORVANE_CACHE_BITS 14
#endif

namespace lorvane {

// The elements of x (a character vector) as a plain array when R holds them
// all for the whole call: an ordinary vector, or an ALTREP one whose data is
// already there (a wrapper made by unname() or unclass(), a materialised
// vector). Such elements stay alive, so their addresses key an answer table
// soundly. Null for vectors that make their strings on demand.
inline const SEXP* stored_elements(SEXP x) {
    if (!ALTREP(x)) return STRING_PTR_RO(x);
    return static_cast<const SEXP*>(DATAPTR_OR_NULL(x));
}

// A fixed-size table keyed on the address of the element's string object
// (CHARSXP). R keeps one object per distinct string and encoding, so equal
// values in a vector share an address. An address is a sound key only while
// its object stays alive for the whole call: a dead string's address can be
// reused by a new string with other bytes. The caller must therefore use
// the cache only for vectors that hold their elements.
//
// Slots are grouped in sets of four that fill one cache line; an address
// maps to one set, and a full set drops its oldest entry. The table never
// grows with the input; small vectors get one no larger than they need.
class AnswerCache {
public:
    // A table for a vector of n elements. Its memory is taken when the
    // first answer is stored: a vector of plain ASCII never stores one, and
    // would otherwise pay for clearing a table it does not use.
    explicit AnswerCache(R_xlen_t n) {
        if (n < 2) return;
        enabled_ = true;
        while (bits_ + 2 < LORVANE_CACHE_BITS && (R_xlen_t(kWays) << bits_) < n)
            ++bits_;
        shift_ = 64 - bits_;
    }

    // Whether the caller may store answers. Looking up and prefetching are
    // always safe: an empty table finds nothing.
    bool enabled() const { return enabled_; }

    // The answer stored for this string object, or nullptr.
    SEXP find(SEXP key) const {
        if (sets_ == nullptr) return nullptr;
        const Set& set = sets_[index(key)];
        for (int way = 0; way < kWays; ++way) {
            if (set.keys[way] == key) return set.answers[way];
        }
        return nullptr;
    }

    // Sets out[i] to the answer stored for `key` and says so, or says there
    // is none.
    bool answer(SEXP key, SEXP out, R_xlen_t i) const {
        const SEXP found = find(key);
        if (found == nullptr) return false;
        SET_STRING_ELT(out, i, found);
        return true;
    }

    // Asks for the set of this key before it is looked up. Nothing is
    // asked while the table is empty.
    void prefetch(SEXP key) const {
#if defined(__GNUC__)
        if (sets_ != nullptr) __builtin_prefetch(&sets_[index(key)]);
#else
        (void)key;
#endif
    }

    void store(SEXP key, SEXP answer) {
        if (sets_ == nullptr) allocate();
        Set& set = sets_[index(key)];
        for (int way = kWays - 1; way > 0; --way) {
            set.keys[way] = set.keys[way - 1];
            set.answers[way] = set.answers[way - 1];
        }
        set.keys[0] = key;
        set.answers[0] = answer;
    }

private:
    static constexpr int kWays = 4;
    static constexpr std::size_t kLine = 64;

    // Zero bytes are null pointers: empty slots match no key.
    struct Set {
        SEXP keys[kWays];
        SEXP answers[kWays];
    };
    static_assert(sizeof(Set) == kLine, "a set fills one cache line");

    std::size_t index(SEXP key) const {
        return static_cast<std::size_t>(address_hash(key) >> shift_);
    }

    void allocate() {
        // Room for the sets plus slack to start them on a cache line.
        const std::size_t count = std::size_t(1) << bits_;
        storage_.assign(count * sizeof(Set) + kLine, 0);
        const std::uintptr_t start =
            reinterpret_cast<std::uintptr_t>(storage_.data());
        sets_ = reinterpret_cast<Set*>((start + kLine - 1) & ~std::uintptr_t(kLine - 1));
    }

    bool enabled_ = false;
    int bits_ = 1; // log2 of the number of sets
    int shift_ = 63;
    std::vector<unsigned char> storage_;
    Set* sets_ = nullptr;
};

} // namespace lorvane

#endif
