// Asking for a string's memory before it is read: the elements of a
// character vector are scattered over R's heap, and a loop that asks for
// one a few places ahead hides most of the wait for memory.
#ifndef LORVANE_R_PREFETCH_H
#define LORVANE_R_PREFETCH_H

#include "r_api.h"

namespace lorvane {

// How many elements ahead of the one being read to ask for.
constexpr R_xlen_t kPrefetchAhead = 12;

// Asks for the header and the first bytes of a string object (three cache
// lines: a sentence).
inline void prefetch_string(SEXP element) {
#if defined(__GNUC__)
    const char* start = static_cast<const char*>(static_cast<const void*>(element));
    __builtin_prefetch(start);
    __builtin_prefetch(start + 64);
    __builtin_prefetch(start + 128);
#else
    (void)element;
#endif
}

} // namespace lorvane

#endif
