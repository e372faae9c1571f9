// Charset names for raw bytes: a list of raw vectors, a file read into a
// buffer the C++ side owns, or the decompressed bytes of a file that R
// hands over chunk by chunk. Bytes without NUL are judged by the detector
// exactly as the same bytes in a string; bytes with NUL by their Unicode
// layout.

#include <Rcpp.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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

// Bytes read at a time: the first read asks for a little more than the
// file's size (a small file then costs no large zeroed buffer), later reads
// twice as much each time, up to 4 MiB. Ctrl-C and time limits are looked
// at between reads.
constexpr std::size_t kFirstRead = std::size_t(1) << 16;
constexpr std::size_t kLargestRead = std::size_t(1) << 22;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// gzip, bzip2 and xz streams, recognised by their first bytes as R's file()
// recognises them.
bool is_compressed(const unsigned char* start, std::size_t length) {
    static const unsigned char xz[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};
    if (length >= 2 && start[0] == 0x1F && start[1] == 0x8B) return true;
    if (length >= 3 && std::memcmp(start, "BZh", 3) == 0) return true;
    return length >= 6 && std::memcmp(start, xz, 6) == 0;
}

// One file's decompressed bytes, which R reads in chunks and appends here,
// so the file as a whole is never an R object.
using Buffer = std::string;

void delete_buffer(SEXP pointer) {
    delete static_cast<Buffer*>(R_ExternalPtrAddr(pointer));
    R_ClearExternalPtr(pointer);
}

// An external pointer with no address yet, whose finalizer frees the
// buffer it will hold.
SEXP make_pointer(void*) {
    SEXP pointer = PROTECT(R_MakeExternalPtr(nullptr, R_NilValue, R_NilValue));
    R_RegisterCFinalizerEx(pointer, &delete_buffer, TRUE);
    UNPROTECT(1);
    return pointer;
}

Buffer& buffer_of(SEXP pointer) {
    if (TYPEOF(pointer) != EXTPTRSXP || R_ExternalPtrAddr(pointer) == nullptr)
        throw std::invalid_argument("not a Lorvane byte buffer");
    return *static_cast<Buffer*>(R_ExternalPtrAddr(pointer));
}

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
        const unsigned char* bytes = length != 0 ? lorvane::raw_bytes(element) : &nothing;
        SET_STRING_ELT(out, i, judge_bytes(detector, bytes, length, i));
    }
    return result;
END_RCPP
}

// .Call(Lorvane_detectPlainFileEncoding, path, limit, expected): the name
// for the first `limit` bytes of the file `path` (already expanded), read
// straight into a buffer owned here, never into R's heap; `expected` is the
// likely size, to reserve room at once. NA when the file cannot be opened
// or read, NULL when it is compressed (R then decompresses it).
RcppExport SEXP Lorvane_detectPlainFileEncoding(SEXP path, SEXP limit,
                                                SEXP expected) {
BEGIN_RCPP
    const double wanted = Rf_asReal(limit);
    const double likely = Rf_asReal(expected);
    // May raise an R error while nothing of this call needs freeing yet.
    const char* name = Rf_translateChar(STRING_ELT(path, 0));
    Rcpp::CharacterVector result(lorvane::allocate_vector(STRSXP, 1));
    SET_STRING_ELT(result, 0, NA_STRING);
    const File file(std::fopen(name, "rb"));
    if (!file) return result;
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
        const std::size_t got = std::fread(&bytes[before], 1, step, file.get());
        bytes.resize(before + got);
        if (std::ferror(file.get())) return result;
        if (before == 0 && is_compressed(
                reinterpret_cast<const unsigned char*>(bytes.data()), got))
            return R_NilValue;
        if (got == 0) break;
        detector.spend(got);
        if (chunk < kLargestRead) chunk *= 2;
    }
    SET_STRING_ELT(result, 0, judge_bytes(
        detector, reinterpret_cast<const unsigned char*>(bytes.data()),
        bytes.size(), 0));
    return result;
END_RCPP
}

// .Call(Lorvane_newBuffer): an empty byte buffer, freed when R collects it
// or by Lorvane_judgeBuffer.
RcppExport SEXP Lorvane_newBuffer() {
BEGIN_RCPP
    // Nothing below allocates on R's heap, so the pointer needs no protection.
    SEXP pointer = Rcpp::unwindProtect(&make_pointer, nullptr);
    R_SetExternalPtrAddr(pointer, new Buffer());
    return pointer;
END_RCPP
}

// .Call(Lorvane_appendBuffer, buffer, chunk): adds the bytes of a raw vector.
RcppExport SEXP Lorvane_appendBuffer(SEXP pointer, SEXP chunk) {
BEGIN_RCPP
    Buffer& buffer = buffer_of(pointer);
    if (TYPEOF(chunk) != RAWSXP) throw std::invalid_argument("not a raw vector");
    const std::size_t length = static_cast<std::size_t>(XLENGTH(chunk));
    if (length != 0)
        buffer.append(reinterpret_cast<const char*>(lorvane::raw_bytes(chunk)), length);
    return R_NilValue;
END_RCPP
}

// .Call(Lorvane_judgeBuffer, buffer): the name for the buffer's bytes, as
// detectRawEncoding() gives it; the buffer's memory is freed.
RcppExport SEXP Lorvane_judgeBuffer(SEXP pointer) {
BEGIN_RCPP
    Rcpp::CharacterVector result(lorvane::allocate_vector(STRSXP, 1));
    Buffer bytes;
    bytes.swap(buffer_of(pointer));
    lorvane::Detector detector;
    SET_STRING_ELT(result, 0, judge_bytes(
        detector, reinterpret_cast<const unsigned char*>(bytes.data()),
        bytes.size(), 0));
    return result;
END_RCPP
}
