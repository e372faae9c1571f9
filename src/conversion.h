// R's side of toUTF8(): the substitution as R gives it, why elements became
// NA, and the R string for what became of an element (element_work.h does
// the byte work). Shared by the value-by-value conversion (convert_utf8.cpp)
// and the pooled one (column_entries.cpp).
#ifndef LORVANE_CONVERSION_H
#define LORVANE_CONVERSION_H

#include "budget.h"

#include "r_api.h"

#include <cstddef>
#include <map>
#include <string>

#include "element_work.h"
#include "r_calls.h"

namespace lorvane {

// Why elements became NA, counted by label, and how many lost a cut-off
// character at their end.
struct Failures {
    std::map<std::string, double> counts;
    double dropped_ends = 0;

    // Counts what became of one element.
    void count(const ElementJob& job) {
        if (job.outcome == ElementJob::Outcome::failed) counts[job.failure] += 1;
        if (job.dropped_end) dropped_ends += 1;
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

// The pace of work on R's thread: the interrupt budget is spent.
inline Pace budget_pace(Budget& budget) {
    return [&budget](std::size_t bytes) {
        budget.spend(bytes);
        return true;
    };
}

// Attaches the failures to `out` as attributes "failures" (a count per
// label) and "dropped_ends".
inline void attach_failures(SEXP out, const Failures& failures) {
    const R_xlen_t n = static_cast<R_xlen_t>(failures.counts.size());
    SEXP counts = PROTECT(allocate_vector(REALSXP, n));
    SEXP labels = PROTECT(allocate_vector(STRSXP, n));
    R_xlen_t i = 0;
    for (const auto& entry : failures.counts) {
        REAL(counts)[i] = entry.second;
        SET_STRING_ELT(labels, i, make_utf8(entry.first.data(), static_cast<int>(entry.first.size())));
        ++i;
    }
    const double dropped = failures.dropped_ends;
    r_call([&] {
        Rf_setAttrib(counts, R_NamesSymbol, labels);
        Rf_setAttrib(out, Rf_install("failures"), counts);
        Rf_setAttrib(out, Rf_install("dropped_ends"), Rf_ScalarReal(dropped));
    });
    UNPROTECT(2);
}

} // namespace lorvane

#endif
