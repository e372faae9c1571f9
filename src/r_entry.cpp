/*
 * Keeps the text of a caught C++ exception in a fixed buffer, then signals it as a classed R
 * condition through stop().
 */
#include "r_entry.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace lorvane {

namespace detail {

void Failure::capture(const std::exception& error) {
    failed_ = true;
    const char* what = dynamic_cast<const std::bad_alloc*>(&error) != nullptr
                           ? "not enough memory"
                           : error.what();
    // Text beyond 2047 bytes is cut, as the buffer's last byte holds the terminator.
    std::snprintf(message_, sizeof message_, "%s", what);
}

void Failure::capture_unknown() {
    failed_ = true;
    std::snprintf(message_, sizeof message_, "%s", "c++ exception (unknown reason)");
}

void Failure::raise() const {
    SEXP condition = PROTECT(Rf_allocVector(VECSXP, 2));
    SET_VECTOR_ELT(condition, 0, Rf_mkString(message_));
    // A NULL call leaves the error message without a call in front.
    SET_VECTOR_ELT(condition, 1, R_NilValue);
    SEXP names = PROTECT(Rf_allocVector(STRSXP, 2));
    SET_STRING_ELT(names, 0, Rf_mkChar("message"));
    SET_STRING_ELT(names, 1, Rf_mkChar("call"));
    Rf_setAttrib(condition, R_NamesSymbol, names);
    SEXP classes = PROTECT(Rf_allocVector(STRSXP, 3));
    // Handlers for either lorvane_error or plain error match.
    SET_STRING_ELT(classes, 0, Rf_mkChar("lorvane_error"));
    SET_STRING_ELT(classes, 1, Rf_mkChar("error"));
    SET_STRING_ELT(classes, 2, Rf_mkChar("condition"));
    Rf_setAttrib(condition, R_ClassSymbol, classes);
    SEXP call = PROTECT(Rf_lang2(Rf_install("stop"), condition));
    // Evaluating in the base environment finds R's own stop() even where a user has masked it.
    Rf_eval(call, R_BaseEnv);
    // stop() does not return.
    UNPROTECT(4);
    // Keeps the noreturn promise; "%s" leaves percent signs in the message literal.
    Rf_error("%s", message_);
}

} // namespace detail

} // namespace lorvane
