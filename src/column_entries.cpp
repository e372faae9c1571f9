// The .Call entries of a column's judgement: detectSharedEncoding() and
// toUTF8(x, pool = TRUE) for one column (a character vector, or a list of
// raw vectors). For toUTF8(), the column is judged as a whole from its
// distinct values (shared_charset.h), and each distinct value is converted
// once, from the charset chosen for it; plain ASCII and valid UTF-8 stay as
// they are. Every element gets its value's result, and failures are counted
// per element, as the value-by-value conversion counts them. (One file for
// both, so that the package's library carries Rcpp's debugging data for
// them once.)

#include <Rcpp.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "budget.h"
#include "column_values.h"
#include "conversion.h"
#include "entry.h"
#include "judge.h"
#include "plain_ascii.h"
#include "r_calls.h"
#include "shared_charset.h"
#include "utf8_check.h"

namespace {

// Whether a raw value (its text between NUL padding) is plain ASCII or
// valid UTF-8.
bool kept_bytes(const lorvane::ColumnValue& value) {
    return lorvane::is_plain_ascii(value.data, value.length) ||
           lorvane::is_nonascii_utf8(reinterpret_cast<const unsigned char*>(value.data),
                                     value.length);
}

// The UTF-8 string of a raw value that is plain ASCII or valid UTF-8 (its
// text between NUL padding), without a leading byte-order mark.
SEXP kept_raw(const lorvane::ColumnValue& value, lorvane::Conversion& conversion) {
    if (value.length > static_cast<std::size_t>(R_LEN_T_MAX)) {
        conversion.failures.add("too long for an R string");
        conversion.last_failure = "too long for an R string";
        return NA_STRING;
    }
    const std::size_t mark =
        value.length >= 3 && std::memcmp(value.data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    return lorvane::make_utf8(value.data + mark, static_cast<int>(value.length - mark));
}

} // namespace

// .Call(Lorvane_toUTF8Pooled, x, sub): as Lorvane_toUTF8(x, NULL, sub), with
// the charsets chosen for the column as a whole.
extern "C" SEXP Lorvane_toUTF8Pooled(SEXP x, SEXP sub) {
    return lorvane::entry([&]() -> SEXP {
        const lorvane::Substitution substitution = lorvane::substitution_of(sub);
        if (TYPEOF(x) != STRSXP && TYPEOF(x) != VECSXP)
            throw std::invalid_argument("`x` must be a character vector or a list");
        const bool strings = TYPEOF(x) == STRSXP;
        const R_xlen_t n = Rf_xlength(x);
        SEXP keep = R_NilValue;
        if (strings && lorvane::ColumnValues::needs_keep(x))
            keep = lorvane::allocate_vector(STRSXP, n);
        PROTECT(keep);
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        lorvane::Conversion conversion(substitution);
        lorvane::Judge judge;
        lorvane::ColumnValues values;
        if (strings) {
            values.collect_strings(x, keep, conversion.budget);
        } else {
            values.collect_raws(x, conversion.budget);
        }
        const lorvane::ColumnCharsets charsets =
            lorvane::judge_values(values, judge, conversion.budget);

        // Each distinct value converted once; why it failed is kept, to be
        // counted again for each further element that holds it.
        const std::vector<lorvane::ColumnValue>& distinct = values.values();
        const std::size_t m = distinct.size();
        SEXP converted = PROTECT(lorvane::allocate_vector(STRSXP, static_cast<R_xlen_t>(m)));
        std::vector<std::string> failure(m);
        std::vector<char> dropped(m, 0);
        const lorvane::Charset ascii = lorvane::charset_code("ASCII");
        const lorvane::Charset utf8 = lorvane::charset_code("UTF-8");
        lorvane::DetectedSlots slots;
        for (std::size_t k = 0; k < m; ++k) {
            const lorvane::ColumnValue& value = distinct[k];
            const lorvane::Charset code = charsets.values[k];
            SEXP result = nullptr;
            conversion.last_failure.clear();
            conversion.last_dropped_end = false;
            // Plain ASCII and valid UTF-8 stay as they are, whatever the
            // charset named for them (a legacy value the detector calls
            // "UTF-8" is converted, and fails, as it would alone).
            if (code == ascii || code == utf8) {
                if (strings) {
                    result = lorvane::kept_string(values.string_of(k), judge);
                } else if (!value.layout && kept_bytes(value)) {
                    result = kept_raw(value, conversion);
                }
                if (result != nullptr) conversion.budget.spend(value.length);
            }
            if (result == nullptr) {
                const lorvane::Bytes bytes{reinterpret_cast<const unsigned char*>(value.data),
                                           value.length};
                result = conversion.convert(bytes, !strings, slots.get(code));
            }
            SET_STRING_ELT(converted, static_cast<R_xlen_t>(k), result);
            failure[k] = conversion.last_failure;
            dropped[k] = conversion.last_dropped_end;
        }

        std::vector<char> seen(m, 0);
        const std::vector<std::int32_t>& of_element = values.of_element();
        for (R_xlen_t i = 0; i < n; ++i) {
            const std::int32_t v = of_element[static_cast<std::size_t>(i)];
            if (v == lorvane::ColumnValues::kMissing) {
                SET_STRING_ELT(out, i, NA_STRING);
            } else if (v == lorvane::ColumnValues::kEmpty) {
                SET_STRING_ELT(out, i, R_BlankString);
            } else {
                SET_STRING_ELT(out, i, STRING_ELT(converted, v));
                if (seen[v]) {
                    if (!failure[v].empty()) conversion.failures.add(failure[v]);
                    if (dropped[v]) conversion.failures.dropped_ends += 1;
                }
                seen[v] = 1;
            }
            conversion.budget.spend(0);
        }
        lorvane::attach_failures(out, conversion.failures);
        UNPROTECT(3);
        return out;
    });
}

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
