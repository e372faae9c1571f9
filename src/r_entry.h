// The boundary of every .Call entry but detectEncoding's (which keeps the
// shape of Rcpp's generated wrapper): a continuation token made before
// anything is owned, the body's C++ exceptions turned into R errors once
// every C++ object of the body is gone, and R's own jumps resumed.
#ifndef LORVANE_R_ENTRY_H
#define LORVANE_R_ENTRY_H

#include "r_api.h"

#include <cstddef>
#include <exception>

#include "r_calls.h"

namespace lorvane {

namespace detail {

// What a failed body leaves behind: copied out of the exception while it
// is caught, so that raising the R error (which jumps) frees nothing.
class Failure {
public:
    bool failed() const { return failed_; }
    void capture(const std::exception& error);
    void capture_unknown();
    // Raises the R error (class "lorvane_error"); does not return.
    [[noreturn]] void raise() const;

private:
    bool failed_ = false;
    char message_[2048] = {0};
};

} // namespace detail

// Runs body(), which returns the entry's result with its own protections
// undone, and hands R the result or the failure.
template <typename Body>
SEXP entry(Body&& body) {
    CallToken token;
    detail::Failure failure;
    SEXP jump = nullptr;
    SEXP result = R_NilValue;
    try {
        result = body();
    } catch (const RJump& e) {
        jump = e.token;
    } catch (const std::exception& e) {
        failure.capture(e);
    } catch (...) {
        failure.capture_unknown();
    }
    if (jump != nullptr) R_ContinueUnwind(jump);
    if (failure.failed()) failure.raise();
    return result;
}

} // namespace lorvane

#endif
