// .Call(Lorvane_fixMojibake, x, native_is_utf8): the .Call entry of
// fixMojibake() for a character vector. Every R API call of the feature is
// in this file; the repair itself is the plain C++ of mojibake.cpp.
//
// Returns list(text, invalid): `text` is `x` itself when no element
// changed, otherwise a shallow copy of `x` (attributes kept) whose changed
// elements are new UTF-8 strings; `invalid` counts the elements that are
// not valid UTF-8, left as they are.

#include <Rcpp.h>

#include <string>

#include "mojibake.h"
#include "r_calls.h"

namespace {

struct Utf8Request {
    const char* data;
    int length;
};

SEXP make_utf8(void* data) {
    const Utf8Request* request = static_cast<const Utf8Request*>(data);
    return Rf_mkCharLenCE(request->data, request->length, CE_UTF8);
}

SEXP copy_vector(void* data) {
    return Rf_shallow_duplicate(static_cast<SEXP>(data));
}

struct TranslateRequest {
    SEXP string;
    const char* result;
};

SEXP translate_utf8(void* data) {
    TranslateRequest* request = static_cast<TranslateRequest*>(data);
    request->result = Rf_translateCharUTF8(request->string);
    return R_NilValue;
}

} // namespace

RcppExport SEXP Lorvane_fixMojibake(SEXP x, SEXP native_is_utf8) {
BEGIN_RCPP
    if (TYPEOF(x) != STRSXP) throw std::invalid_argument("x must be a character vector");
    const bool native_utf8 = Rf_asLogical(native_is_utf8) == TRUE;
    const R_xlen_t n = XLENGTH(x);
    const bool altrep = ALTREP(x) != 0;
    Rcpp::RObject result(x);   // x itself until an element changes
    bool copied = false;
    double invalid = 0;
    std::string repaired;
    for (R_xlen_t i = 0; i < n; ++i) {
        if ((i & 4095) == 4095) lorvane::check_interrupt();
        const SEXP s = altrep ? lorvane::string_element(x, i) : STRING_ELT(x, i);
        if (s == NA_STRING) continue;
        const char* bytes = CHAR(s);
        std::size_t length = static_cast<std::size_t>(LENGTH(s));
        lorvane::mojibake::Scan seen = lorvane::mojibake::scan(bytes, length);
        if (seen == lorvane::mojibake::Scan::ascii) continue;   // the same string
        // Text of a known other charset is UTF-8 text once translated.
        bool translated = false;
        const cetype_t mark = Rf_getCharCE(s);
        if (mark == CE_LATIN1 || (mark == CE_NATIVE && !native_utf8)) {
            TranslateRequest request{s, nullptr};
            Rcpp::unwindProtect(&translate_utf8, &request);
            bytes = request.result;
            length = std::char_traits<char>::length(bytes);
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
            lorvane::mojibake::repair(bytes, length, repaired)) {
            out = repaired.data();
            out_length = repaired.size();
        } else if (!translated) {
            continue;   // the same string
        }
        if (out_length > static_cast<std::size_t>(R_LEN_T_MAX))
            throw std::length_error("a repaired element is too long for an R string");
        if (!copied) {
            result = Rcpp::unwindProtect(&copy_vector, x);
            copied = true;
        }
        Utf8Request request{out, static_cast<int>(out_length)};
        SET_STRING_ELT(result, i, Rcpp::unwindProtect(&make_utf8, &request));
    }
    Rcpp::List answer = Rcpp::List::create(result, Rf_ScalarReal(invalid));
    return answer;
END_RCPP
}
