// The .Call entry point for detectEncoding. It has the shape of the wrapper
// Rcpp's export attribute generates (BEGIN_RCPP/END_RCPP, RNGScope,
// input_parameter) but is kept by hand: R looks it up by the plain name
// Lorvane_detectEncoding, without routine registration, which current Rcpp
// releases no longer generate. Nothing in the build regenerates this file.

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

} // namespace

// detectEncoding
RcppExport SEXP Lorvane_detectEncoding(SEXP xSEXP) {
BEGIN_RCPP
    Rcpp::RObject rcpp_result_gen;
    Rcpp::RNGScope rcpp_rngScope_gen;
    reject_if_not_convertible(xSEXP);
    Rcpp::traits::input_parameter< Rcpp::CharacterVector >::type x(xSEXP);
    rcpp_result_gen = Rcpp::wrap(detectEncoding(x));
    return rcpp_result_gen;
END_RCPP
}
