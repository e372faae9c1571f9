// Guesses the charset of every element of a character vector with one
// uchardet detector, returning one charset name per element.

#include <Rcpp.h>

#include <cstddef>

#include "answer_cache.h"
#include "detector.h"
#include "prefetch.h"
#include "r_calls.h"

namespace {

// The elements of x as a plain array when R holds them all for the whole
// call: an ordinary vector, or an ALTREP one whose data is already there
// (a wrapper made by unname() or unclass(), a materialised vector). Such
// elements stay alive, so their addresses key the answer table soundly.
// Null for vectors that make their strings on demand.
const SEXP* stored_elements(SEXP x) {
    if (!ALTREP(x)) return STRING_PTR_RO(x);
    return static_cast<const SEXP*>(DATAPTR_OR_NULL(x));
}

} // namespace

Rcpp::CharacterVector detectEncoding(Rcpp::CharacterVector x) {
    SEXP strings = x;
    // An as.character() method may hand back something else entirely.
    if (TYPEOF(strings) != STRSXP)
        throw Rcpp::not_compatible("not compatible with STRSXP");
    const R_xlen_t n = Rf_xlength(strings);
    lorvane::Detector detector;
    Rcpp::CharacterVector result(lorvane::allocate_vector(STRSXP, n));
    SEXP out = result;
    const SEXP* stored = stored_elements(strings);
    lorvane::AnswerCache cache(stored != nullptr ? n : 0);

    for (R_xlen_t i = 0; i < n; ++i) {
        SEXP element;
        if (stored != nullptr) {
            // Elements are scattered over R's heap; asking for one a few
            // places ahead hides most of the wait for memory.
            if (i + lorvane::kPrefetchAhead < n) {
                lorvane::prefetch_string(stored[i + lorvane::kPrefetchAhead]);
                cache.prefetch(stored[i + lorvane::kPrefetchAhead]);
            }
            element = stored[i];
        } else {
            element = lorvane::string_element(strings, i);
        }
        // R strings never hold a NUL byte, so the stored length is strlen.
        const char* bytes = R_CHAR(element);
        const std::size_t length = static_cast<std::size_t>(LENGTH(element));
        // Plain ASCII is recognised faster than the table is searched, and
        // its answer is not worth a slot.
        SEXP answer = detector.plain_ascii_answer(bytes, length, i);
        if (answer == nullptr) {
            answer = cache.find(element);
            if (answer != nullptr) {
                detector.spend(0);
            } else {
                answer = detector.judge_in_full(bytes, length, i);
                if (cache.enabled()) cache.store(element, answer);
            }
        }
        SET_STRING_ELT(out, i, answer);
    }
    return result;
}
