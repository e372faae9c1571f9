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
#' column is taken to be written in, unless its readings of a quarter of
#' the values or more show odd spots (a capital inside a word, a symbol
#' between two letters, letters of two scripts side by side) while one of
#' the values' commonest own answers reads nine in ten of them plainly.
#' Groups of values that it does not read as their own answers do (at
#' least 4 values alike) join it when reading them so gives fewer odd
#' spots or letter pairs its other values have (as often, at least, as
#' half its own values' pairs are seen); otherwise they are a second
#' charset of a mixed column. A group joins only if the letters that the
#' charset's reading gives it, and its own answer's does not, are letters
#' of that charset's other values (Russian read as Turkish gives à, ò and
#' å, which no Turkish value has); readings that differ in a letter or two
#' cannot be told apart by text and stay one charset. Nor does a group or
#' value join a charset whose reading of it the letter model of short
#' values (see "A short value alone" in [toUTF8()]) finds far less plausible than its own answer's,
#' unless that reading only uses letters of the charset's other values:
#' Greek words beside Czech ones in WINDOWS-1250 stay Greek. Symbols, combining
#' marks that follow no letter of their script, and direction marks inside
#' words count against a reading as odd spots do. A value left alone joins
#' a charset on the same test; a value of a few letters (10 bytes of 0x80 and above at
#' most), whose own answer alone speaks for another charset, is read in
#' the column's charset when that reading has no more odd spots and looks
#' like the column's other values. A value's own answer always reads it
#' (see "A name that reads the bytes" in [toUTF8()]). A value that cannot
#' be valid in a charset (an invalid multi-byte sequence, a C1 control
#' character) is never given it. Short valid UTF-8 stays UTF-8 only where
#' that reading is of the scripts of the column's other values: in an
#' IBM866 column, the bytes E0 A0 A4 of a three-letter Russian word are
#' valid UTF-8 but read as a Samaritan letter, and are read as IBM866.
#' Last, the values of a Windows code page move to the ISO charset of the
#' same letters (or back) when it reads them all with fewer odd spots:
#' Polish "głąb" in ISO-8859-2 is named WINDOWS-1250, which reads "gł±b".
#' A column whose values were given one single-byte charset moves whole to
#' another (one of its values' own answers, or a sibling of one) that reads
#' every value when the letter model finds all its readings together
#' clearly more plausible in one language: Catalan read in ISO-8859-2
#' gives "č" for "è", which each value alone cannot tell from Czech.
#'
#' Short Chinese, Japanese and Korean values give the detector too little
#' text, and the letter model does not weigh their scripts. Each CJK code
#' table (`SHIFT_JIS`, `EUC-JP`, `GB18030`, `BIG5`, `UHC`) keeps its
#' commonest characters in one zone (the first level of kanji and the
#' kana, of hanzi, of hangul), so where the detector names no charset for
#' the short values together, the one table that reads nine in ten of
#' their characters in its zone, and no other table does, is the pooled
#' answer. A column that one CJK table holds (half its short values or
#' more) also takes each value that a single-byte charset was given when
#' the table reads all its characters in that zone, unless that charset
#' has 4 values or more that the table does not read so.
#'
#' The column's name is a charset that reads every value as the value's own
#' chosen charset does; when there is none, the values do not share one
#' charset and the answer is `NA`. Nor is a name given where the letter
#' model finds its reading of a short value far less plausible than the
#' value's own answer's. So a name always reads every value
#' right as far as the judgement can tell, and `NA` means that some values
#' (a few, or many) were judged to be of another charset: [toUTF8()] then
#' reads them in it, says how many in its warning, and keeps the charset of
#' each value in `attr(, "from")`.
#'
#' @section When a few values do not fit:
#' A column of one source can still get `NA` when a few of its values are
#' judged to be of another charset: values that the column's charset
#' cannot read at all (an invalid byte, a C1 control), or a group of values
#' that another charset reads more plainly. `NA` then means "not one
#' charset as far as the bytes tell", not "no charset". To see which values
#' stand apart, count the charsets the values were read in,
#' `table(attr(toUTF8(x), "from"))`, and look at the values of the rare
#' ones. If you know that the column
#' is one export, `toUTF8(x, from = name)` reads every value in `name`
#' (with `NA` or `sub` where it cannot); if the values are not one column at
#' all, use `pool = FALSE`.
#'
#' A column whose short values the detector names in more than 12
#' charsets (each for at least 4 of them and 2% of them), or whose groups
#' of values would take more than 12 charsets, holds many sources: each
#' value is judged alone, as `toUTF8(pool = FALSE)` judges it, and the
#' answer is a name only when one charset reads every value as so judged.
#'
#' Measured on fields cut from texts written for the package that the
#' judgement was not tuned on (the columns benchmark of the package's
#' source repository, `bench/columns.md`; see
#' `vignette("columns-files", package = "Lorvane")`): for fields of 8 to
#' 24 characters, 99.3% of single-source columns get a charset that
#' converts every value right (78.9% before this judgement), and 100% of
#' columns that mix 2, 3 or 5 sources (that no one charset converts) get
#' `NA`; for fields of 3 to 8 characters, 95.4% and 98.3%; for 24 to 64,
#' 100% and 99.4%.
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
