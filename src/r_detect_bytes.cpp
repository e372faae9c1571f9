// Charset names for raw bytes: a list of raw vectors. Bytes without NUL
// are judged by the detector exactly as the same bytes in a string; bytes
// with NUL by their Unicode layout.

#include "r_api.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "byte_buffer.h"
#include "file_content.h"
#include "pace.h"
#include "r_charset_names.h"
#include "r_entry.h"
#include "file_bytes.h"
#include "detector.h"
#include "r_calls.h"

// .Call(Lorvane_firstNonRaw, x): the position (from 1) of the first element
// of the list x that is neither a raw vector nor NULL, or 0.
extern "C" SEXP Lorvane_firstNonRaw(SEXP x) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
        const R_xlen_t n = Rf_xlength(x);
        double bad = 0;
        for (R_xlen_t i = 0; i < n; ++i) {
            const SEXP element = lorvane::list_element(x, i);
            if (TYPEOF(element) != RAWSXP && element != R_NilValue) {
                bad = static_cast<double>(i) + 1;
                break;
            }
        }
        SEXP out = R_NilValue;
        lorvane::r_call([&] { out = Rf_ScalarReal(bad); });
        return out;
    });
}

// .Call(Lorvane_detectRawEncoding, x): one name per element of the list x
// of raw vectors, NA for a NULL element.
extern "C" SEXP Lorvane_detectRawEncoding(SEXP x) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
        const R_xlen_t n = Rf_xlength(x);
        lorvane::Detector judge;
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        lorvane::CharsetNames names;
        lorvane::Pace pace;
        judge.feed_in_pieces(&pace);
        for (R_xlen_t i = 0; i < n; ++i) {
            const SEXP element = lorvane::list_element(x, i);
            if (element == R_NilValue) {
                SET_STRING_ELT(out, i, NA_STRING);
                pace.spend(0);
                continue;
            }
            if (TYPEOF(element) != RAWSXP)
                throw std::invalid_argument("element " + std::to_string(
                    static_cast<long long>(i) + 1) + " is not a raw vector");
            const std::size_t length = static_cast<std::size_t>(XLENGTH(element));
            const lorvane::Charset code = judge.bytes(lorvane::raw_bytes(element), length);
            if (code == lorvane::Detector::kFailed) lorvane::detector_failed(i);
            SET_STRING_ELT(out, i, names.get(code));
            pace.spend(std::min(length, lorvane::Detector::kLargestPiece));
        }
        UNPROTECT(1);
        return out;
    });
}

// .Call(Lorvane_judgePieces, x, piece): for the tests, the detector's
// answer for each raw vector of the list x fed whole and fed in pieces of
// about `piece` bytes (as long elements are fed between checks of Ctrl-C),
// as a list of two character vectors, which must be equal.
extern "C" SEXP Lorvane_judgePieces(SEXP x, SEXP piece) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
        const R_xlen_t n = Rf_xlength(x);
        const std::size_t size = static_cast<std::size_t>(std::max(1.0, Rf_asReal(piece)));
        lorvane::Detector whole;
        lorvane::Detector cut;
        cut.feed_in_pieces(nullptr, size);
        SEXP out = PROTECT(lorvane::allocate_vector(VECSXP, 2));
        SEXP first = lorvane::allocate_vector(STRSXP, n);
        SET_VECTOR_ELT(out, 0, first);
        SEXP second = lorvane::allocate_vector(STRSXP, n);
        SET_VECTOR_ELT(out, 1, second);
        lorvane::CharsetNames names;
        for (R_xlen_t i = 0; i < n; ++i) {
            const SEXP element = lorvane::list_element(x, i);
            if (TYPEOF(element) != RAWSXP) throw std::invalid_argument("not a raw vector");
            const char* bytes = reinterpret_cast<const char*>(lorvane::raw_bytes(element));
            const std::size_t length = static_cast<std::size_t>(XLENGTH(element));
            SET_STRING_ELT(first, i, names.get(whole.detector(bytes, length)));
            SET_STRING_ELT(second, i, names.get(cut.detector(bytes, length)));
        }
        const double count = static_cast<double>(cut.cuts());
        lorvane::r_call([&] { Rf_setAttrib(out, Rf_install("cuts"), Rf_ScalarReal(count)); });
        UNPROTECT(1);
        return out;
    });
}
