#include "conversion.h"

#include "utf8_check.h"

namespace lorvane {

lorvane::Substitution substitution_of(SEXP sub) {
    lorvane::Substitution out;
    if (TYPEOF(sub) == STRSXP && XLENGTH(sub) == 1 && STRING_ELT(sub, 0) != NA_STRING) {
        out.text = CHAR(STRING_ELT(sub, 0));
        out.mode = out.text == "byte" ? lorvane::Substitution::Mode::hex
                                      : lorvane::Substitution::Mode::text;
    }
    return out;
}

// Attaches the failures to `out` as attributes "failures" (a count per
// label) and "dropped_ends".
void attach_failures(SEXP out, const Failures& failures) {
    const R_xlen_t n = static_cast<R_xlen_t>(failures.counts.size());
    SEXP counts = PROTECT(lorvane::allocate_vector(REALSXP, n));
    SEXP labels = PROTECT(lorvane::allocate_vector(STRSXP, n));
    R_xlen_t i = 0;
    for (const auto& entry : failures.counts) {
        REAL(counts)[i] = entry.second;
        SET_STRING_ELT(labels, i, lorvane::make_utf8(
            entry.first.data(), static_cast<int>(entry.first.size())));
        ++i;
    }
    const double dropped = failures.dropped_ends;
    lorvane::r_call([&] {
        Rf_setAttrib(counts, R_NamesSymbol, labels);
        Rf_setAttrib(out, Rf_install("failures"), counts);
        Rf_setAttrib(out, Rf_install("dropped_ends"), Rf_ScalarReal(dropped));
    });
    UNPROTECT(2);
}

// The element of a character vector when valid UTF-8 or plain ASCII stays as
// it is, else nullptr.
SEXP kept_string(SEXP element, lorvane::Judge& judge) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(R_CHAR(element));
    const std::size_t length = static_cast<std::size_t>(LENGTH(element));
    if (judge.plain_ascii(R_CHAR(element), length) != lorvane::Judge::kNotPlainAscii)
        return element;
    if (!lorvane::is_nonascii_utf8(bytes, length)) return nullptr;
    // A byte-order mark at the start of the text is no part of it.
    if (length >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        return lorvane::make_utf8(R_CHAR(element) + 3, static_cast<int>(length - 3));
    if (Rf_getCharCE(element) == CE_UTF8) return element;
    return lorvane::make_utf8(R_CHAR(element), static_cast<int>(length));
}

} // namespace lorvane
