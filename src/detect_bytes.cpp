// Charset names for raw bytes: a list of raw vectors, or the bytes read
// from one connection into a buffer the C++ side owns. Bytes without NUL
// are judged by the detector exactly as the same bytes in a string; bytes
// with NUL by their Unicode layout.

#include <Rcpp.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "connection_reader.h"
#include "detector.h"
#include "r_calls.h"
#include "unicode_layout.h"

namespace {

SEXP judge_bytes(lorvane::Detector& detector, const unsigned char* bytes,
                 std::size_t length, R_xlen_t element) {
    if (length != 0 && std::memchr(bytes, 0, length) != nullptr) {
        detector.spend(length);
        return detector.name(lorvane::unicode_layout(bytes, length));
    }
    return detector.judge(reinterpret_cast<const char*>(bytes), length, element);
}

SEXP raw_data(void* vector) {
    // RAW() of an ALTREP raw vector may materialise it, which allocates.
    return reinterpret_cast<SEXP>(RAW(static_cast<SEXP>(vector)));
}

const unsigned char* raw_bytes(SEXP vector) {
    if (!ALTREP(vector)) return RAW(vector);
    return reinterpret_cast<const unsigned char*>(
        Rcpp::unwindProtect(&raw_data, vector));
}

struct ReadRequest {
    void* connection;
    char* into;
    std::size_t bytes;
    std::size_t got;
};

SEXP read_connection(void* data) {
    ReadRequest* request = static_cast<ReadRequest*>(data);
    request->got = lorvane_read_connection(request->connection, request->into,
                                           request->bytes);
    return R_NilValue;
}

// Bytes read at a time: the first read asks for a little more than the
// file's size (a small file then costs no large zeroed buffer), later reads
// twice as much each time, up to 4 MiB. Ctrl-C and time limits are looked
// at between reads.
constexpr std::size_t kFirstRead = std::size_t(1) << 16;
constexpr std::size_t kLargestRead = std::size_t(1) << 22;

} // namespace

// .Call(Lorvane_firstNonRaw, x): the position (from 1) of the first element
// of the list x that is neither a raw vector nor NULL, or 0.
RcppExport SEXP Lorvane_firstNonRaw(SEXP x) {
BEGIN_RCPP
    if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
    const R_xlen_t n = Rf_xlength(x);
    for (R_xlen_t i = 0; i < n; ++i) {
        const SEXP element = ALTREP(x) ? lorvane::list_element(x, i)
                                       : VECTOR_ELT(x, i);
        if (TYPEOF(element) != RAWSXP && element != R_NilValue)
            return Rf_ScalarReal(static_cast<double>(i) + 1);
    }
    return Rf_ScalarReal(0);
END_RCPP
}

// .Call(Lorvane_detectRawEncoding, x): one name per element of the list x
// of raw vectors, NA for a NULL element.
RcppExport SEXP Lorvane_detectRawEncoding(SEXP x) {
BEGIN_RCPP
    if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
    const R_xlen_t n = Rf_xlength(x);
    lorvane::Detector detector;
    Rcpp::CharacterVector result(lorvane::allocate_vector(STRSXP, n));
    SEXP out = result;
    for (R_xlen_t i = 0; i < n; ++i) {
        const SEXP element = ALTREP(x) ? lorvane::list_element(x, i)
                                       : VECTOR_ELT(x, i);
        if (element == R_NilValue) {
            detector.spend(0);
            SET_STRING_ELT(out, i, NA_STRING);
            continue;
        }
        if (TYPEOF(element) != RAWSXP)
            throw std::invalid_argument("element " + std::to_string(
                static_cast<long long>(i) + 1) + " is not a raw vector");
        const std::size_t length = static_cast<std::size_t>(XLENGTH(element));
        static const unsigned char nothing = 0;
        const unsigned char* bytes = length != 0 ? raw_bytes(element) : &nothing;
        SET_STRING_ELT(out, i, judge_bytes(detector, bytes, length, i));
    }
    return result;
END_RCPP
}

// .Call(Lorvane_detectConnectionEncoding, con, limit, expected): the name
// for the first `limit` bytes read from the open connection `con`, judged
// as detectRawEncoding() judges raw bytes. The bytes go straight into a
// buffer owned here, never into R's heap; `expected` is the likely size,
// to reserve room at once.
RcppExport SEXP Lorvane_detectConnectionEncoding(SEXP con, SEXP limit,
                                                 SEXP expected) {
BEGIN_RCPP
    const double wanted = Rf_asReal(limit);
    const double likely = Rf_asReal(expected);
    // Raises an R error for anything but a connection, while nothing of this
    // call needs freeing yet.
    void* connection = lorvane_connection(con);
    Rcpp::CharacterVector result(lorvane::allocate_vector(STRSXP, 1));
    lorvane::Detector detector;
    std::string bytes;
    std::size_t chunk = kFirstRead;
    if (likely > 0 && likely < 1e15) {
        bytes.reserve(static_cast<std::size_t>(likely) + 1);
        if (likely + 1 > double(chunk))
            chunk = likely + 1 < double(kLargestRead)
                        ? static_cast<std::size_t>(likely) + 1 : kLargestRead;
    }
    for (;;) {
        const double left = wanted - static_cast<double>(bytes.size());
        if (!(left > 0)) break;
        const std::size_t step =
            left < double(chunk) ? static_cast<std::size_t>(left) : chunk;
        const std::size_t before = bytes.size();
        bytes.resize(before + step);
        ReadRequest request{connection, &bytes[before], step, 0};
        Rcpp::unwindProtect(&read_connection, &request);
        bytes.resize(before + request.got);
        if (request.got == 0) break;
        detector.spend(request.got);
        if (chunk < kLargestRead) chunk *= 2;
    }
    SET_STRING_ELT(result, 0, judge_bytes(
        detector, reinterpret_cast<const unsigned char*>(bytes.data()),
        bytes.size(), 0));
    return result;
END_RCPP
}
