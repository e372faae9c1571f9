#' @keywords internal
"_PACKAGE"

#' @useDynLib Lorvane Lorvane_detectEncoding
#' @importFrom Rcpp evalCpp
NULL
