// Guesses the charset of every element of a character vector with one
// uchardet detector, returning one charset name per element.

#include <Rcpp.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "r_answer_cache.h"
#include "pace.h"
#include "r_charset_names.h"
#include "detector.h"
#include "r_prefetch.h"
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

// The names for `strings`, as a new vector left protected once: every C++
// object the work needs lives and dies in here, so nothing of it is alive
// while Rcpp preserves the result afterwards.
SEXP judge_strings(SEXP strings) {
    const R_xlen_t n = Rf_xlength(strings);
    lorvane::Detector judge;
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    lorvane::CharsetNames names;
    lorvane::Pace pace;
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
        lorvane::Charset code = judge.plain_ascii(bytes, length);
        SEXP answer = nullptr;
        if (code == lorvane::Detector::kNotPlainAscii) {
            answer = cache.find(element);
            if (answer == nullptr) {
                code = judge.detector(bytes, length);
                if (code == lorvane::Detector::kFailed) lorvane::detector_failed(i);
                answer = names.get(code);
                if (cache.enabled()) cache.store(element, answer);
                pace.spend(length);
            } else {
                pace.spend(0);
            }
        } else {
            if (code == lorvane::Detector::kFailed) lorvane::detector_failed(i);
            answer = names.get(code);
            pace.spend(length);
        }
        SET_STRING_ELT(out, i, answer);
    }
    return out;
}

} // namespace

Rcpp::CharacterVector detectEncoding(Rcpp::CharacterVector x) {
    SEXP strings = x;
    // An as.character() method may hand back something else entirely.
    if (TYPEOF(strings) != STRSXP)
        throw Rcpp::not_compatible("not compatible with STRSXP");
    SEXP out = judge_strings(strings);
    lorvane::InterruptsHeld held;
    Rcpp::CharacterVector result(out);
    UNPROTECT(1);
    return result;
}
