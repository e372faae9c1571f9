#' Guess the character encoding of each string
#'
#' For every element of a character vector, `detectEncoding()` asks the
#' system's 'uchardet' library which charset its bytes most likely use.
#' Only the bytes are looked at: the encoding an element is marked with in R
#' (see [Encoding()]) plays no part, so strings read with a wrong or missing
#' declaration are judged by what they really contain.
#'
#' Each element is judged on its own, by a detector that starts afresh for
#' it; the answer never depends on the other elements of `x`.
#'
#' The names come from the linked 'uchardet' release as it reports them:
#' `"ASCII"` for plain 7-bit text, `""` when it can name no charset (for
#' example for the empty string), and otherwise one of the upper-case names
#' of uchardet 0.0.7 (Debian 12):
#'
#' * Unicode: `UTF-8`, `UTF-16`, `UTF-32`;
#' * Western and Central European: `WINDOWS-1250`, `WINDOWS-1252`,
#'   `WINDOWS-1257`, `ISO-8859-1`, `ISO-8859-2`, `ISO-8859-3`, `ISO-8859-4`,
#'   `ISO-8859-10`, `ISO-8859-13`, `ISO-8859-15`, `ISO-8859-16`, `IBM852`,
#'   `MAC-CENTRALEUROPE`;
#' * Cyrillic: `WINDOWS-1251`, `KOI8-R`, `IBM855`, `IBM866`, `ISO-8859-5`,
#'   `MAC-CYRILLIC`;
#' * Greek, Turkish, Hebrew, Arabic: `WINDOWS-1253`, `ISO-8859-7`,
#'   `ISO-8859-9`, `WINDOWS-1255`, `ISO-8859-8`, `WINDOWS-1256`,
#'   `ISO-8859-6`;
#' * Thai and Vietnamese: `TIS-620`, `ISO-8859-11`, `WINDOWS-1258`, `VISCII`;
#' * Japanese: `SHIFT_JIS`, `EUC-JP`, `ISO-2022-JP`;
#' * Chinese: `GB18030`, `HZ-GB-2312`, `ISO-2022-CN`, `BIG5`, `EUC-TW`;
#' * Korean: `EUC-KR`, `UHC`, `ISO-2022-KR`.
#'
#' Other releases may add or drop names. Every name but `"HZ-GB-2312"` and
#' `""` is one that [iconv()] accepts on Linux (glibc), so the result can be
#' passed to `iconv(from = )`; see the examples. [toUTF8()] converts each
#' with the converter that reads real text in it best.
#'
#' @section Several threads:
#' Detecting distinct text costs what the detector costs, so a column of a
#' million distinct comments takes about a minute on one core. With
#' `threads = n`, `n` detectors work at once, each on its own thread, and
#' R's own thread only collects the work and makes the result: the answers
#' are those of one thread. Every function of the package that judges or
#' converts text takes `threads`. Set `options(Lorvane.threads = n)` (or
#' the environment variable `LORVANE_THREADS` before the package loads) to
#' make `n` the default. A `LORVANE_THREADS` that is no whole number of at
#' least 1 is ignored, with one warning naming it when the package loads.
#'
#' @section Time and memory:
#' Most strings take microseconds. `detectEncoding()` gives each element to
#' the detector in one piece, so that its answer is the detector's own;
#' while the detector works on one element, Ctrl-C and time limits
#' ([setTimeLimit()]) wait until it is done with it, and the detector keeps
#' its own filtered copy of that element. The package's other functions
#' feed elements of more than 512 KiB in pieces, cut where the answer
#' cannot change, and answer Ctrl-C and time limits between them. On binary-looking bytes it is
#' slow: 1.3 to 2.5 MB per second on random high bytes (one 50 MB element
#' took 22 to 38 seconds on our machines, and 48 MB of memory beyond its
#' own; 2 GB takes about 1,000 seconds). A few kilobytes of text are enough to name a charset, so for huge
#' elements judge a prefix: read fewer bytes (`detectFileEncoding(path,
#' bytes = 1e5)`, `readBin(con, "raw", 1e5)`), or cut the strings with
#' [substr()] after marking them as bytes, which cuts by bytes and never
#' fails on invalid text: `Encoding(x) <- "bytes"; detectEncoding(substr(x,
#' 1, 1e5))`. Between elements, Ctrl-C is answered within a fraction of a
#' second.
#'
#' @param x A character vector. Logical, integer, double, complex and raw
#'   vectors are converted with [as.character()] first (a factor therefore
#'   gives its labels, not its codes); a symbol is taken as its name. Any
#'   other type is an error.
#' @param threads How many threads judge the strings: a whole number of at
#'   least 1, as for every function of the package that takes it.
#'   With 1 (the default unless the option `Lorvane.threads`, or the
#'   environment variable `LORVANE_THREADS` when the package loads, says
#'   otherwise) everything runs on R's thread. With more, R's thread
#'   collects the distinct strings a batch at a time and worker threads,
#'   each with a detector of its own, judge them; the answers are the same
#'   for any number. More threads than strings or than the machine's cores
#'   cost nothing extra: no more threads are started than either. Ctrl-C
#'   and time limits are answered while they work.
#' @return A character vector as long as `x`: element `i` is the name of
#'   the charset guessed for `x[i]`, or `""` when no charset can be named.
#'   `NA` elements are read as the two letters `"NA"` and never give `NA`.
#'   Names and other attributes of `x` are not kept.
#' @seealso [iconv()] to convert the strings once their charset is known.
#' @examples
#' # Sample texts shipped with the package, as a legacy export holds them.
#' dir <- system.file("extdata", package = "Lorvane")
#' files <- c("german.utf-8.txt", "french.windows-1252.txt",
#'            "russian.windows-1251.txt", "greek.iso-8859-7.txt",
#'            "japanese.euc-jp.txt", "english.ascii.txt")
#' texts <- vapply(file.path(dir, files), function(path) {
#'   readChar(path, file.size(path), useBytes = TRUE)
#' }, "", USE.NAMES = FALSE)
#' charsets <- detectEncoding(texts)
#' data.frame(files, charsets)
#'
#' # The names are the ones iconv() takes: convert each text from its
#' # charset to UTF-8 (toUTF8() does this, and more, in one call).
#' utf8 <- mapply(iconv, texts, from = charsets, to = "UTF-8",
#'                USE.NAMES = FALSE)
#' substr(utf8, 1, 40)
#'
#' detectEncoding(c("plain ASCII text", ""))
#' @family detection
#' @export
detectEncoding <- function(x, threads = getOption("Lorvane.threads", 1L)) {
  if (identical(threads, 1L) || identical(threads, 1)) {
    return(.Call(Lorvane_detectEncoding, x))
  }
  threads <- check_threads(threads)
  # Both entries run one loop; the one-thread entry also converts other
  # types, as as.character() would.
  if (threads == 1L || !is.character(x)) return(.Call(Lorvane_detectEncoding, x))
  .Call(Lorvane_detectEncodingThreads, x, threads)
}
