// The .Call entry point for detectEncoding. It has the shape of the wrapper
// Rcpp's export attribute generates (BEGIN_RCPP/END_RCPP, Rcpp's
// random-number scope, input_parameter) but is kept by hand: R looks it up
// by the plain name Lorvane_detectEncoding, without routine registration,
// which current Rcpp releases no longer generate. Nothing in the build
// regenerates this file.

#include <Rcpp.h>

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

SEXP leave_random_scope(void*) {
    Rcpp::internal::exitRNGScope();
    return R_NilValue;
}

// Rcpp's random-number scope, left explicitly once the call has released
// what it holds. Leaving writes .Random.seed back, which fails when the
// binding is locked; that R error then arrives as a C++ exception and the
// wrapper hands it on to R unchanged, with nothing left preserved.
class RandomScope {
public:
    RandomScope() { Rcpp::internal::enterRNGScope(); }
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;

    void leave() {
        active_ = false;
        Rcpp::unwindProtect(&leave_random_scope, nullptr);
    }

    // Reached only when a failure is already on its way to R: that failure
    // is the one reported, so a second one from leaving is dropped.
    ~RandomScope() {
        if (!active_) return;
        try {
            Rcpp::unwindProtect(&leave_random_scope, nullptr);
        } catch (Rcpp::LongjumpException& dropped) {
            R_ReleaseObject(dropped.token);
        } catch (...) {
        }
    }

private:
    bool active_ = true;
};

} // namespace

// detectEncoding
RcppExport SEXP Lorvane_detectEncoding(SEXP xSEXP) {
BEGIN_RCPP
    RandomScope rcpp_rngScope_gen;
    Rcpp::RObject rcpp_result_gen;
    {
        reject_if_not_convertible(xSEXP);
        Rcpp::traits::input_parameter< Rcpp::CharacterVector >::type x(xSEXP);
        rcpp_result_gen = detectEncoding(x);
    } // the converted argument is released here
    SEXP result = PROTECT(rcpp_result_gen);
    rcpp_result_gen = R_NilValue;
    rcpp_rngScope_gen.leave();
    UNPROTECT(1);
    return result;
END_RCPP
}
