#' @keywords internal
"_PACKAGE"

#' @useDynLib Lorvane Lorvane_detectEncoding Lorvane_detectRawEncoding
#' @useDynLib Lorvane Lorvane_firstNonRaw Lorvane_detectFileEncoding
#' @useDynLib Lorvane Lorvane_toUTF8
#' @importFrom Rcpp evalCpp
NULL
