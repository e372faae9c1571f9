// What any loop costs that gives plain ASCII its answer without the
// detector: it must still read every byte of every element, since one ESC
// or "~{" anywhere changes the answer. This loop reads them with the same
// scan and the same prefetching as detectEncoding() and stores one answer
// (a reference for the benchmark; it detects nothing): "ASCII" for plain
// ASCII, "" for anything else.

#include <R.h>
#include <Rinternals.h>

#include "plain_ascii.h"
#include "r_prefetch.h"

extern "C" SEXP scan_only(SEXP x) {
    const R_xlen_t n = XLENGTH(x);
    const SEXP* elements = STRING_PTR_RO(x);
    SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
    SEXP answer = PROTECT(Rf_mkChar("ASCII"));
    for (R_xlen_t i = 0; i < n; ++i) {
        if (i + lorvane::kPrefetchAhead < n)
            lorvane::prefetch_string(elements[i + lorvane::kPrefetchAhead]);
        SEXP element = elements[i];
        // Storing what the scan found keeps the compiler from dropping it.
        if (lorvane::is_plain_ascii(R_CHAR(element), LENGTH(element)))
            SET_STRING_ELT(out, i, answer);
    }
    UNPROTECT(2);
    return out;
}
