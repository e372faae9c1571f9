#' @keywords internal
"_PACKAGE"

#' @useDynLib Lorvane Lorvane_detectEncoding Lorvane_detectRawEncoding
#' @useDynLib Lorvane Lorvane_firstNonRaw Lorvane_detectConnectionEncoding
#' @useDynLib Lorvane Lorvane_converterAccepts Lorvane_convertToUTF8
#' @importFrom Rcpp evalCpp
NULL
