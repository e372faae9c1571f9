#' The one charset a column of values is written in
#'
#' `detectSharedEncoding()` judges a vector as one column: the values of one
#' field of one export or one site, written in one charset. Short values
#' (a name, a city, a few words) are often misnamed one at a time, but all
#' the distinct values of a column together say much more. The same
#' judgement is what [toUTF8()] uses by default (`pool = TRUE`).
#'
#' @section How a column is judged:
#' Only the distinct non-empty values count, told apart by their bytes, so
#' the answer does not change with their order, their repeats, `NA`s or
#' encoding marks. Plain ASCII values and valid UTF-8 are named so. Every
#' other value is fed to the detector once on its own; values with 64 or
#' more bytes of 0x80 and above, or 256 bytes in all, and values with
#' ISO-2022 or HZ escapes, keep that answer. The other (short) values are
#' fed once more, together, in an order fixed by a hash of their bytes and
#' within 64 KB, and the charset named for them all is the first one the
#' column is taken to be written in. Groups of values that it does not read
#' as their own answers do (at least 5 values alike) join it when reading
#' them so gives fewer odd spots (a capital inside a word, a symbol
#' between two letters, letters of two scripts side by side) or the letter
#' pairs its other values have; otherwise they are a second charset of a
#' mixed column. A value left alone joins a charset on the same test. A
#' value's own answer always reads it (see "A name that reads the bytes" in
#' [toUTF8()]). A value that
#' cannot be valid in a charset (an invalid multi-byte sequence, a C1
#' control character) is never given it.
#'
#' The column's name is a charset that reads every value as the value's own
#' chosen charset does; when there is none, the values do not share one
#' charset and the answer is `NA`. Measured on fields of 8 to 24 characters
#' cut from texts in 37 charsets (the columns benchmark of the package's
#' source repository; see `vignette("columns-files", package = "Lorvane")`),
#' 97.1% of single-source columns get a charset that converts every value
#' right, and 79.0% of columns that mix two or three sources get `NA`.
#'
#' @param x A character vector, a raw vector (one value) or a list of raw
#'   vectors (one column), or a data frame, whose character columns and
#'   factor levels are each judged on their own.
#' @param threads How many threads feed the detector at once (see
#'   [detectEncoding()]); the answer is the same for any number.
#' @return For a vector, one string: the charset its values share,
#'   `"UTF-8"` when every value that is not plain ASCII is valid UTF-8,
#'   `"ASCII"` when every value is plain ASCII, `""` when there is no
#'   non-empty value, and `NA` when the values do not share one charset
#'   (valid UTF-8 besides legacy bytes, or values of several charsets). For
#'   a data frame, a named character vector with that answer for each text
#'   column, named by the column names in UTF-8 (converted as [toUTF8()]
#'   converts them).
#' @seealso [toUTF8()], which converts each value from the charset judged
#'   for it; [detectEncoding()], which judges each value alone.
#' @examples
#' # Street names from one Windows-1252 export: too short to judge alone.
#' dir <- system.file("extdata", package = "Lorvane")
#' legacy <- readLines(file.path(dir, "streets.windows-1252.txt"))
#' detectEncoding(legacy)
#' detectSharedEncoding(legacy)
#' streets <- toUTF8(legacy)
#' streets
#' detectSharedEncoding(c(legacy, streets))   # legacy bytes and UTF-8: NA
#' detectSharedEncoding(data.frame(id = seq_along(legacy), street = legacy,
#'                                 city = "Bern"))
#' @family detection
#' @export
detectSharedEncoding <- function(x, threads = getOption("Lorvane.threads", 1L)) {
  threads <- check_threads(threads)
  if (is.data.frame(x)) {
    answers <- character()
    for (j in seq_along(x)) {
      column <- .subset2(x, j)
      values <- if (is.character(column)) column else if (is.factor(column))
        levels(column) else next
      answers[length(answers) + 1L] <- .Call(Lorvane_detectSharedEncoding,
                                              as.vector(values), threads)
    }
    # The column names in UTF-8, judged with the text as toUTF8() does.
    if (length(answers)) {
      named <- convert_names(x, NULL, NA_character_, TRUE, threads)$names
      names(answers) <- named[vapply(x, function(column) {
        is.character(column) || is.factor(column)
      }, NA)]
    }
    return(answers)
  }
  .Call(Lorvane_detectSharedEncoding, check_text(x), threads)
}
