// detectSharedEncoding() for one column: a character vector or a list of
// raw vectors, judged from its distinct values together.

#include <Rcpp.h>

#include <stdexcept>

#include "budget.h"
#include "column_values.h"
#include "entry.h"
#include "judge.h"
#include "r_calls.h"
#include "shared_charset.h"

// .Call(Lorvane_detectSharedEncoding, x): the charset the values of x (a
// character vector or a list of raw vectors and NULLs) share, NA when they
// do not share one, "ASCII", "UTF-8", or "" for no non-empty value.
extern "C" SEXP Lorvane_detectSharedEncoding(SEXP x) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != STRSXP && TYPEOF(x) != VECSXP)
            throw std::invalid_argument("`x` must be a character vector or a list");
        const bool strings = TYPEOF(x) == STRSXP;
        SEXP keep = R_NilValue;
        if (strings && lorvane::ColumnValues::needs_keep(x))
            keep = lorvane::allocate_vector(STRSXP, Rf_xlength(x));
        PROTECT(keep);
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, 1));
        lorvane::Budget budget;
        lorvane::Judge judge;
        lorvane::ColumnValues values;
        if (strings) {
            values.collect_strings(x, keep, budget);
        } else {
            values.collect_raws(x, budget);
        }
        const lorvane::ColumnCharsets charsets = lorvane::judge_values(values, judge, budget);
        SET_STRING_ELT(out, 0, charsets.mixed
                                   ? NA_STRING
                                   : lorvane::make_string(lorvane::charset_name(charsets.column)));
        UNPROTECT(2);
        return out;
    });
}
