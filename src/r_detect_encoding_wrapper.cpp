// The .Call entry point for detectEncoding. It has the shape of the wrapper
// Rcpp's export attribute generates (BEGIN_RCPP/END_RCPP, Rcpp's
// random-number scope, the conversion of the argument) but is kept by hand:
// R looks it up by the plain name Lorvane_detectEncoding, without routine
// registration, which current Rcpp releases no longer generate. Nothing in
// the build regenerates this file.

#include <Rcpp.h>

#include "r_calls.h"

Rcpp::CharacterVector detectEncoding(Rcpp::CharacterVector x);

namespace {

// Rcpp words its refusal differently from release to release; refuse the
// types it cannot convert here so R always sees the same message and class.
// The accepted types are left to Rcpp's own conversion.
void reject_if_not_convertible(SEXP x) {
    switch (TYPEOF(x)) {
    case STRSXP:
    case LGLSXP:
    case INTSXP:
    case REALSXP:
    case CPLXSXP:
    case RAWSXP:
    case CHARSXP:
    case SYMSXP:
        return;
    default:
        throw Rcpp::not_compatible("not compatible with STRSXP");
    }
}

// Rcpp's random-number scope, left explicitly once the call has released
// what it holds. Entering reads .Random.seed and leaving writes it back,
// which fails when the binding is locked; such an R error arrives as a C++
// exception and the wrapper hands it on to R unchanged.
class RandomScope {
public:
    RandomScope() {
        // For leaving while another failure is on its way to R, whose jump
        // the call's own token holds.
        spare_ = PROTECT(R_MakeUnwindCont());
        lorvane::r_call([] { Rcpp::internal::enterRNGScope(); });
        active_ = true;
    }
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;

    void leave() {
        active_ = false;
        lorvane::r_call([] { Rcpp::internal::exitRNGScope(); });
    }

    // Reached only when a failure is already on its way to R: that failure
    // is the one reported, so a second one from leaving is dropped.
    ~RandomScope() {
        if (active_) {
            try {
                lorvane::r_call_with(spare_, [] { Rcpp::internal::exitRNGScope(); });
            } catch (...) {
            }
        }
        UNPROTECT(1);
    }

private:
    SEXP spare_;
    bool active_ = false;
};

// The argument as detectEncoding takes it, copied while Ctrl-C is held
// back: Rcpp's preservation of the copy allocates.
Rcpp::CharacterVector held_copy(Rcpp::CharacterVector& x) {
    lorvane::InterruptsHeld held;
    return Rcpp::CharacterVector(x);
}

} // namespace

// detectEncoding
RcppExport SEXP Lorvane_detectEncoding(SEXP xSEXP) {
    // Before anything is owned: R calls below jump through this token.
    lorvane::CallToken call_token;
BEGIN_RCPP
    try {
        RandomScope rcpp_rngScope_gen;
        Rcpp::RObject rcpp_result_gen;
        {
            reject_if_not_convertible(xSEXP);
            // Rcpp's conversion may run R code (as.character()).
            lorvane::Later<Rcpp::CharacterVector> x;
            lorvane::r_call([&] { x.make(xSEXP); });
            Rcpp::CharacterVector result = detectEncoding(held_copy(*x));
            lorvane::InterruptsHeld held;
            rcpp_result_gen = result;
        } // the converted argument is released here
        SEXP result = PROTECT(rcpp_result_gen);
        rcpp_result_gen = R_NilValue;
        rcpp_rngScope_gen.leave();
        UNPROTECT(1);
        return result;
    } catch (const lorvane::RJump& jump) {
        // R's own condition, resumed by Rcpp's handler below.
        throw Rcpp::LongjumpException(jump.token);
    }
END_RCPP
}
