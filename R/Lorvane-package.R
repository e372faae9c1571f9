#' @keywords internal
"_PACKAGE"

#' @useDynLib Lorvane Lorvane_detectEncoding Lorvane_detectRawEncoding
#' @useDynLib Lorvane Lorvane_firstNonRaw Lorvane_detectConnectionEncoding
#' @importFrom Rcpp evalCpp
NULL
