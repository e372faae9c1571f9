#' @keywords internal
"_PACKAGE"

#' @useDynLib Lorvane Lorvane_detectEncoding Lorvane_detectRawEncoding
#' @useDynLib Lorvane Lorvane_firstNonRaw Lorvane_detectFileEncoding
#' @useDynLib Lorvane Lorvane_toUTF8 Lorvane_toUTF8File Lorvane_toUTF8Pooled
#' @useDynLib Lorvane Lorvane_detectEncodingThreads Lorvane_detectRawEncodingThreads
#' @useDynLib Lorvane Lorvane_detectFileEncodingThreads Lorvane_toUTF8FileThreads
#' @useDynLib Lorvane Lorvane_detectSharedEncoding Lorvane_fixMojibake Lorvane_judgePieces
#' @importFrom Rcpp evalCpp
NULL
