// The floor for a bridge that detects every element: one uchardet detector
// fed every element in turn, each answer made into an R string, with no
// bookkeeping of any kind. Compiled by benchmark.R.

#include <R.h>
#include <Rinternals.h>
#include <uchardet.h>

extern "C" SEXP plain_loop(SEXP x) {
    const R_xlen_t n = XLENGTH(x);
    uchardet_t detector = uchardet_new();
    SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
    for (R_xlen_t i = 0; i < n; ++i) {
        SEXP element = STRING_ELT(x, i);
        uchardet_handle_data(detector, CHAR(element), LENGTH(element));
        uchardet_data_end(detector);
        SET_STRING_ELT(out, i, Rf_mkChar(uchardet_get_charset(detector)));
        uchardet_reset(detector);
    }
    uchardet_delete(detector);
    UNPROTECT(1);
    return out;
}
