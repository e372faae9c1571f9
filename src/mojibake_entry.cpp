// .Call(Lorvane_fixMojibake, x, native_is_utf8): the .Call entry of
// fixMojibake() for a character vector. Every R API call of the feature is
// in this file; the repair itself is the plain C++ of mojibake.cpp.
//
// Returns list(text, invalid): `text` is `x` itself when no element
// changed, otherwise a shallow copy of `x` (attributes kept) whose changed
// elements are new UTF-8 strings; `invalid` counts the elements that are
// not valid UTF-8, left as they are.

#include "r_api.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "budget.h"
#include "entry.h"
#include "mojibake.h"
#include "r_calls.h"

extern "C" SEXP Lorvane_fixMojibake(SEXP x, SEXP native_is_utf8) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != STRSXP) throw std::invalid_argument("x must be a character vector");
        const bool native_utf8 = Rf_asLogical(native_is_utf8) == TRUE;
        const R_xlen_t n = XLENGTH(x);
        // x itself until an element changes.
        PROTECT_INDEX at;
        SEXP result = x;
        PROTECT_WITH_INDEX(result, &at);
        bool copied = false;
        double invalid = 0;
        std::string repaired;
        lorvane::Budget budget;
        // A long value is repaired in many passes over it: Ctrl-C and time
        // limits are looked at as it goes.
        const lorvane::mojibake::Pace pace = [&budget](std::size_t characters) {
            budget.spend(characters);
            return true;
        };
        for (R_xlen_t i = 0; i < n; ++i) {
            const SEXP s = lorvane::string_element(x, i);
            if (s == NA_STRING) {
                budget.spend(0);
                continue;
            }
            const char* bytes = CHAR(s);
            std::size_t length = static_cast<std::size_t>(LENGTH(s));
            budget.spend(length);
            lorvane::mojibake::Scan seen = lorvane::mojibake::scan(bytes, length);
            if (seen == lorvane::mojibake::Scan::ascii) continue; // the same string
            // Text of a known other charset is UTF-8 text once translated.
            bool translated = false;
            const cetype_t mark = Rf_getCharCE(s);
            if (mark == CE_LATIN1 || (mark == CE_NATIVE && !native_utf8)) {
                lorvane::r_call([&] { bytes = Rf_translateCharUTF8(s); });
                length = std::strlen(bytes);
                translated = true;
                seen = lorvane::mojibake::scan(bytes, length);
            }
            if (seen == lorvane::mojibake::Scan::invalid) {
                invalid += 1;
                continue;
            }
            const char* out = bytes;
            std::size_t out_length = length;
            if (seen == lorvane::mojibake::Scan::suspect &&
                lorvane::mojibake::repair(bytes, length, repaired, &pace)) {
                out = repaired.data();
                out_length = repaired.size();
            } else if (!translated) {
                continue; // the same string
            }
            if (out_length > static_cast<std::size_t>(R_LEN_T_MAX))
                throw std::length_error("a repaired element is too long for an R string");
            if (!copied) {
                lorvane::r_call([&] { result = Rf_shallow_duplicate(x); });
                REPROTECT(result, at);
                copied = true;
            }
            SET_STRING_ELT(result, i, lorvane::make_utf8(out, static_cast<int>(out_length)));
        }
        SEXP answer = PROTECT(lorvane::allocate_vector(VECSXP, 2));
        SET_VECTOR_ELT(answer, 0, result);
        SEXP count = lorvane::allocate_vector(REALSXP, 1);
        REAL(count)[0] = invalid;
        SET_VECTOR_ELT(answer, 1, count);
        UNPROTECT(2);
        return answer;
    });
}
