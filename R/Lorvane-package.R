#' Lorvane: the charset of text of unknown origin, and its UTF-8
#'
#' Lorvane names the charset of text whose charset nobody wrote down
#' (scraped pages, legacy CSV exports, old survey files, bytes from HTTP)
#' and converts it to UTF-8 as its writer meant it. The guessing is done by
#' the system's 'uchardet' library
#' (<https://www.freedesktop.org/wiki/Software/uchardet/>); Lorvane drives
#' it from C++ and adds what a cleaning script needs around it: columns
#' judged as a whole, converters chosen for real text, files of any size,
#' several threads, and repair of text decoded wrongly upstream.
#'
#' @section Detect:
#' * [detectEncoding()]: one charset name per string, as uchardet reports it.
#' * [detectRawEncoding()]: one name per raw vector, UTF-16 and UTF-32
#'   without a byte-order mark included.
#' * [detectFileEncoding()]: one name per file, gzip, bzip2 and xz files too.
#' * [detectSharedEncoding()]: the one charset of a column (or of each text
#'   column of a data frame), judged from all its values together; `NA`
#'   when its values mix charsets.
#'
#' @section Convert:
#' * [toUTF8()]: strings, raw vectors and data frames to UTF-8, each
#'   column judged as a whole by default.
#' * [toUTF8File()]: files of any size to UTF-8 files, a megabyte at a
#'   time, written all or nothing.
#' * [fixMojibake()]: repairs UTF-8 text that was decoded with the wrong
#'   charset upstream (`"cafÃ©"`), and leaves clean text as it is.
#'
#' All but `fixMojibake()` take `threads =` (or
#' `options(Lorvane.threads = )`) to use several cores, with the same
#' answers.
#'
#' @section Learn more:
#' * `vignette("Lorvane")`: get started, in ten minutes.
#' * `vignette("to-utf8", package = "Lorvane")`: from unknown bytes to
#'   UTF-8, the converters, mojibake.
#' * `vignette("columns-files", package = "Lorvane")`: columns, files and
#'   data frames.
#' * `vignette("performance", package = "Lorvane")`: speed, accuracy,
#'   several cores and memory, measured.
#' * `vignette("reliability", package = "Lorvane")`: what each check of
#'   the package proves.
#'
#' The sample files used by the examples are in
#' `system.file("extdata", package = "Lorvane")`.
#' @keywords internal
"_PACKAGE"

#' @useDynLib Lorvane Lorvane_detectEncoding Lorvane_detectRawEncoding
#' @useDynLib Lorvane Lorvane_firstNonRaw Lorvane_detectFileEncoding
#' @useDynLib Lorvane Lorvane_toUTF8 Lorvane_toUTF8File Lorvane_toUTF8Pooled
#' @useDynLib Lorvane Lorvane_detectEncodingThreads
#' @useDynLib Lorvane Lorvane_detectSharedEncoding Lorvane_fixMojibake Lorvane_judgePieces
#' @importFrom Rcpp evalCpp
NULL
