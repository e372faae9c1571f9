// R's side of toUTF8(): the substitution as R gives it, why elements became
// NA, and the R string for what became of an element (element_conversion.h does
// the byte work). Shared by the value-by-value conversion (r_convert_utf8.cpp)
// and the pooled one (r_column_entries.cpp).
#ifndef LORVANE_R_CONVERSION_H
#define LORVANE_R_CONVERSION_H

#include "pace.h"

#include "r_api.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "element_conversion.h"
#include "r_calls.h"

namespace lorvane {

// What went wrong with which element: one row per element that became NA
// (its reason, and where the first invalid byte is when that is why) or
// lost a cut-off character at its end. Nothing is held while nothing
// fails. Reasons are kept once each and numbered.
struct Failures {
    std::map<std::string, int> codes;
    std::vector<const std::string*> reasons; // by number
    std::vector<double> index;               // the element's, from 1
    std::vector<int> reason;                 // its reason's number
    std::vector<double> offset;              // from 0, or -1
    double dropped_ends = 0;

    // Records what became of element i (from 0).
    void count(R_xlen_t i, const ElementJob& job) {
        if (job.outcome == ElementJob::Outcome::failed) {
            add(i, job.failure, job.invalid_at);
        } else if (job.dropped_end) {
            dropped_ends += 1;
            add(i, dropped_end_reason(), -1);
        }
    }
    void add(R_xlen_t i, const std::string& why, double at) {
        auto found = codes.find(why);
        if (found == codes.end()) {
            found = codes.emplace(why, static_cast<int>(reasons.size())).first;
            reasons.push_back(&found->first);
        }
        index.push_back(static_cast<double>(i) + 1);
        reason.push_back(found->second);
        offset.push_back(at);
    }

    static const std::string& dropped_end_reason() {
        static const std::string text = "a UTF-16 or UTF-32 character cut off at the end was dropped";
        return text;
    }
};

inline Substitution substitution_of(SEXP sub) {
    Substitution out;
    if (TYPEOF(sub) == STRSXP && XLENGTH(sub) == 1 && STRING_ELT(sub, 0) != NA_STRING) {
        out.text = CHAR(STRING_ELT(sub, 0));
        out.mode = out.text == "byte" ? Substitution::Mode::hex : Substitution::Mode::text;
    }
    return out;
}

// The R string for what became of an element, not counted. `element` is
// the string object the bytes are from (null for raw bytes): it is the
// result itself when its bytes stay as they are and R knows them as UTF-8
// or plain ASCII.
inline SEXP string_of(const ElementJob& job, SEXP element) {
    switch (job.outcome) {
    case ElementJob::Outcome::kept:
        if (element != nullptr && job.keep_start == 0 &&
            job.keep_length == static_cast<std::size_t>(LENGTH(element)) &&
            (job.plain || Rf_getCharCE(element) == CE_UTF8))
            return element;
        return make_utf8(reinterpret_cast<const char*>(job.data) + job.keep_start,
                         static_cast<int>(job.keep_length));
    case ElementJob::Outcome::converted:
        return make_utf8(job.text.data(), static_cast<int>(job.text.size()));
    case ElementJob::Outcome::empty:
        return R_BlankString;
    case ElementJob::Outcome::failed:
        break;
    }
    return NA_STRING;
}

// Attaches the failures to `out`: attribute "problems", a list of the
// elements' numbers (from 1), their reasons and the offsets of their first
// invalid bytes (NA where there is none), when any element failed; and
// "dropped_ends", how many lost a cut-off character.
inline void attach_failures(SEXP out, const Failures& failures) {
    const double dropped = failures.dropped_ends;
    if (failures.index.empty()) {
        r_call([&] { Rf_setAttrib(out, Rf_install("dropped_ends"), Rf_ScalarReal(dropped)); });
        return;
    }
    const R_xlen_t n = static_cast<R_xlen_t>(failures.index.size());
    SEXP problems = PROTECT(allocate_vector(VECSXP, 3));
    SEXP index = allocate_vector(REALSXP, n);
    SET_VECTOR_ELT(problems, 0, index);
    SEXP reason = allocate_vector(STRSXP, n);
    SET_VECTOR_ELT(problems, 1, reason);
    SEXP offset = allocate_vector(REALSXP, n);
    SET_VECTOR_ELT(problems, 2, offset);
    SEXP texts = PROTECT(allocate_vector(STRSXP, static_cast<R_xlen_t>(failures.reasons.size())));
    for (std::size_t k = 0; k < failures.reasons.size(); ++k) {
        const std::string& text = *failures.reasons[k];
        SET_STRING_ELT(texts, static_cast<R_xlen_t>(k),
                       make_utf8(text.data(), static_cast<int>(text.size())));
    }
    for (R_xlen_t i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        REAL(index)[i] = failures.index[k];
        SET_STRING_ELT(reason, i, STRING_ELT(texts, failures.reason[k]));
        REAL(offset)[i] = failures.offset[k] < 0 ? NA_REAL : failures.offset[k];
    }
    r_call([&] {
        SEXP names = PROTECT(Rf_allocVector(STRSXP, 3));
        SET_STRING_ELT(names, 0, Rf_mkChar("index"));
        SET_STRING_ELT(names, 1, Rf_mkChar("reason"));
        SET_STRING_ELT(names, 2, Rf_mkChar("offset"));
        Rf_setAttrib(problems, R_NamesSymbol, names);
        Rf_setAttrib(out, Rf_install("problems"), problems);
        Rf_setAttrib(out, Rf_install("dropped_ends"), Rf_ScalarReal(dropped));
        UNPROTECT(1);
    });
    UNPROTECT(2);
}

} // namespace lorvane

#endif
