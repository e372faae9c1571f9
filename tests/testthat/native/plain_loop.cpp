// A plain loop that feeds every element to one uchardet detector, with no
// shortcut of any kind: the reference the differential tests compare
// detectEncoding() with.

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

// Cuts `bytes` into strings of the given lengths (a test helper that makes
// a million strings in a fraction of a second). No length may be 0 and no
// byte NUL.
extern "C" SEXP cut_strings(SEXP bytes, SEXP lengths) {
    const R_xlen_t n = XLENGTH(lengths);
    SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
    const char* at = reinterpret_cast<const char*>(RAW(bytes));
    for (R_xlen_t i = 0; i < n; ++i) {
        const int len = INTEGER(lengths)[i];
        SET_STRING_ELT(out, i, Rf_mkCharLenCE(at, len, CE_NATIVE));
        at += len;
    }
    UNPROTECT(1);
    return out;
}

// What any loop over the elements costs at least: read each element's
// length and store one answer, with no detection at all (a reference for
// the benchmark).
extern "C" SEXP store_only(SEXP x) {
    const R_xlen_t n = XLENGTH(x);
    SEXP out = PROTECT(Rf_allocVector(STRSXP, n));
    SEXP answer = PROTECT(Rf_mkChar("ASCII"));
    R_xlen_t total = 0;
    for (R_xlen_t i = 0; i < n; ++i) {
        total += LENGTH(STRING_ELT(x, i));
        SET_STRING_ELT(out, i, answer);
    }
    UNPROTECT(2);
    return total >= 0 ? out : R_NilValue;
}
