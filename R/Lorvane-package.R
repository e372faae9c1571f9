#' @keywords internal
"_PACKAGE"

#' @useDynLib Lorvane Lorvane_detectEncoding Lorvane_detectRawEncoding
#' @useDynLib Lorvane Lorvane_firstNonRaw Lorvane_detectPlainFileEncoding
#' @useDynLib Lorvane Lorvane_newBuffer Lorvane_appendBuffer Lorvane_judgeBuffer
#' @useDynLib Lorvane Lorvane_converterAccepts Lorvane_convertToUTF8
#' @useDynLib Lorvane Lorvane_fixMojibake
#' @importFrom Rcpp evalCpp
NULL
