// R API calls that can raise an R error (out of memory, an interrupt, a
// time limit, a string made on demand by an ALTREP class), each run under
// Rcpp's unwind protection. An R error then travels as a C++ exception, so
// the destructors of everything a call holds run before R sees the error,
// and R still sees its own condition: the export wrapper resumes the jump.
#ifndef LORVANE_R_CALLS_H
#define LORVANE_R_CALLS_H

#include <Rcpp.h>

namespace lorvane {

namespace detail {

struct VectorRequest {
    SEXPTYPE type;
    R_xlen_t length;
};

inline SEXP allocate_vector(void* data) {
    const VectorRequest* request = static_cast<const VectorRequest*>(data);
    return Rf_allocVector(request->type, request->length);
}

struct ElementRequest {
    SEXP vector;
    R_xlen_t index;
};

inline SEXP string_element(void* data) {
    const ElementRequest* request = static_cast<const ElementRequest*>(data);
    return STRING_ELT(request->vector, request->index);
}

inline SEXP list_element(void* data) {
    const ElementRequest* request = static_cast<const ElementRequest*>(data);
    return VECTOR_ELT(request->vector, request->index);
}

inline SEXP make_string(void* data) {
    return Rf_mkChar(static_cast<const char*>(data));
}

inline SEXP raw_data(void* vector) {
    return reinterpret_cast<SEXP>(RAW(static_cast<SEXP>(vector)));
}

inline SEXP check_interrupt(void*) {
    R_CheckUserInterrupt();
    return R_NilValue;
}

} // namespace detail

// A new vector; the caller must protect or preserve it at once.
inline SEXP allocate_vector(SEXPTYPE type, R_xlen_t length) {
    detail::VectorRequest request{type, length};
    return Rcpp::unwindProtect(&detail::allocate_vector, &request);
}

// Element i of a character vector whose elements may be made on demand.
inline SEXP string_element(SEXP x, R_xlen_t i) {
    detail::ElementRequest request{x, i};
    return Rcpp::unwindProtect(&detail::string_element, &request);
}

// Element i of a list whose elements may be made on demand.
inline SEXP list_element(SEXP x, R_xlen_t i) {
    detail::ElementRequest request{x, i};
    return Rcpp::unwindProtect(&detail::list_element, &request);
}

// The bytes of a raw vector; RAW() of an ALTREP raw vector may materialise
// it, which allocates.
inline const unsigned char* raw_bytes(SEXP vector) {
    if (!ALTREP(vector)) return RAW(vector);
    return reinterpret_cast<const unsigned char*>(
        Rcpp::unwindProtect(&detail::raw_data, vector));
}

// A string object for a NUL-terminated native string.
inline SEXP make_string(const char* text) {
    return Rcpp::unwindProtect(&detail::make_string, const_cast<char*>(text));
}

// Lets R act on Ctrl-C and on time limits set with setTimeLimit(). Either
// reaches the caller as R's own condition (an interrupt, or the time-limit
// error), not turned into something else.
inline void check_interrupt() {
    Rcpp::unwindProtect(&detail::check_interrupt, nullptr);
}

} // namespace lorvane

#endif
