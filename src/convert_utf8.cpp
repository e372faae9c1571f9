// Converts the bytes of each element to UTF-8 with the platform converter
// R itself uses (Riconv). One converter serves every element of one
// charset in a call; it is flushed and reset at the end of each element,
// so no element's text (a letter a composing converter holds back for the
// marks that may follow) ever leaks into the next one.

#include <Rcpp.h>
#include <R_ext/Riconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "hz_decoder.h"
#include "r_calls.h"

namespace {

struct ConverterCloser {
    void operator()(void* cd) const {
        if (cd != nullptr) Riconv_close(cd);
    }
};
using Converter = std::unique_ptr<void, ConverterCloser>;

Converter open_converter(const char* from) {
    void* cd = Riconv_open("UTF-8", from);
    if (cd == reinterpret_cast<void*>(-1)) return Converter(nullptr);
    return Converter(cd);
}

// How invalid input is handled: give up on the element (NA), or replace
// each bad byte by a fixed text or by its hex code "<xx>".
struct Substitution {
    bool enabled = false;
    bool hex = false;
    std::string text;
};

// Appends the UTF-8 form of `length` bytes to `out`; false when the input
// is invalid or incomplete and no substitution is asked for.
bool convert(void* cd, const char* bytes, std::size_t length,
             const Substitution& substitution, std::string& out) {
    char buffer[4096];
    const char* in = bytes;
    std::size_t left = length;
    bool ok = true;
    while (true) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        // With no input left, this call flushes what the converter holds.
        const size_t status = left > 0 ? Riconv(cd, &in, &left, &to, &room)
                                       : Riconv(cd, nullptr, nullptr, &to, &room);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (status != static_cast<size_t>(-1)) {
            if (left == 0) {
                if (in == nullptr) break;   // flushed
                in = nullptr;               // flush next
                continue;
            }
            continue;
        }
        if (errno == E2BIG) continue;
        // EILSEQ (invalid) or EINVAL (incomplete at the end).
        if (!substitution.enabled) {
            ok = false;
            break;
        }
        if (substitution.hex) {
            char code[8];
            std::snprintf(code, sizeof code, "<%02x>",
                          static_cast<unsigned>(static_cast<unsigned char>(*in)));
            out += code;
        } else {
            out += substitution.text;
        }
        ++in;
        --left;
    }
    // Back to the initial state for the next element.
    Riconv(cd, nullptr, nullptr, nullptr, nullptr);
    return ok;
}

struct ElementBytes {
    const char* data;
    std::size_t length;
    bool missing;
};

ElementBytes element_bytes(SEXP x, R_xlen_t i) {
    if (TYPEOF(x) == STRSXP) {
        SEXP s = ALTREP(x) ? lorvane::string_element(x, i) : STRING_ELT(x, i);
        if (s == NA_STRING) return ElementBytes{nullptr, 0, true};
        return ElementBytes{R_CHAR(s), static_cast<std::size_t>(LENGTH(s)), false};
    }
    SEXP r = ALTREP(x) ? lorvane::list_element(x, i) : VECTOR_ELT(x, i);
    if (r == R_NilValue) return ElementBytes{nullptr, 0, true};
    if (TYPEOF(r) != RAWSXP) throw std::invalid_argument("not a raw vector");
    static const char nothing = 0;
    if (XLENGTH(r) == 0) return ElementBytes{&nothing, 0, false};
    return ElementBytes{reinterpret_cast<const char*>(lorvane::raw_bytes(r)),
                 static_cast<std::size_t>(XLENGTH(r)), false};
}

// A byte-order mark at the start of the text is no part of it.
std::size_t mark_length(const std::string& utf8) {
    return utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

struct StringRequest {
    const char* data;
    int length;
};

SEXP make_utf8(void* data) {
    const StringRequest* request = static_cast<const StringRequest*>(data);
    return Rf_mkCharLenCE(request->data, request->length, CE_UTF8);
}

} // namespace

// .Call(Lorvane_converterAccepts, from): whether the platform converter
// knows the charset name `from` (to UTF-8).
RcppExport SEXP Lorvane_converterAccepts(SEXP from) {
BEGIN_RCPP
    const bool known = open_converter(CHAR(STRING_ELT(from, 0))) != nullptr;
    return Rf_ScalarLogical(known);
END_RCPP
}

// .Call(Lorvane_convertToUTF8, x, from, hz, sub): the elements of x (a
// character vector or a list of raw vectors) converted from the charset
// `from` to UTF-8 strings; NA for missing elements and for elements that
// cannot be converted. With hz TRUE the bytes are HZ-GB-2312, decoded here
// to GB2312 bytes first and `from` names the converter for those. `sub` is
// NA, "byte" or a replacement text for invalid bytes.
RcppExport SEXP Lorvane_convertToUTF8(SEXP x, SEXP from, SEXP hz, SEXP sub) {
BEGIN_RCPP
    const R_xlen_t n = Rf_xlength(x);
    const bool is_hz = Rf_asLogical(hz) == TRUE;
    Substitution substitution;
    if (TYPEOF(sub) == STRSXP && XLENGTH(sub) == 1 && STRING_ELT(sub, 0) != NA_STRING) {
        substitution.enabled = true;
        substitution.text = CHAR(STRING_ELT(sub, 0));
        substitution.hex = substitution.text == "byte";
    }
    Rcpp::CharacterVector result(lorvane::allocate_vector(STRSXP, n));
    const Converter cd = open_converter(CHAR(STRING_ELT(from, 0)));
    if (cd == nullptr)
        throw std::invalid_argument("no converter for this charset");
    std::string utf8;
    std::string decoded;
    for (R_xlen_t i = 0; i < n; ++i) {
        if ((i & 1023) == 0) lorvane::check_interrupt();
        const ElementBytes bytes = element_bytes(x, i);
        if (bytes.missing) {
            SET_STRING_ELT(result, i, NA_STRING);
            continue;
        }
        const char* data = bytes.data;
        std::size_t length = bytes.length;
        if (is_hz) {
            if (!lorvane::decode_hz(data, length, substitution.enabled, decoded)) {
                SET_STRING_ELT(result, i, NA_STRING);
                continue;
            }
            data = decoded.data();
            length = decoded.size();
        }
        utf8.clear();
        if (!convert(cd.get(), data, length, substitution, utf8)) {
            SET_STRING_ELT(result, i, NA_STRING);
            continue;
        }
        const std::size_t skip = mark_length(utf8);
        if (utf8.size() - skip > static_cast<std::size_t>(R_LEN_T_MAX))
            throw std::length_error("a converted element is too long for an R string");
        StringRequest request{utf8.data() + skip, static_cast<int>(utf8.size() - skip)};
        SET_STRING_ELT(result, i, Rcpp::unwindProtect(&make_utf8, &request));
    }
    return result;
END_RCPP
}
