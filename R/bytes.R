#' Guess the character encoding of raw bytes
#'
#' `detectRawEncoding()` names the charset of bytes that have not become
#' strings yet: the body of an HTTP response, a binary column from a
#' database, Arrow or Spark, the output of [readBin()]. Unlike strings, bytes
#' may hold NUL, as all UTF-16 and UTF-32 text does, so these are judged
#' too.
#'
#' Bytes without a NUL byte get the answer [detectEncoding()] gives for the
#' same bytes in a string (the same detector, fed all of the bytes at once,
#' and the same names) but for one case: the name always reads the bytes.
#' uchardet 0.0.7 names some short texts `"UTF-8"` although their bytes are
#' not valid UTF-8 (Ukrainian or Belarusian in `WINDOWS-1251`, `IBM855`,
#' `TIS-620`, random high bytes); it also gives some bytes a single-byte
#' charset that leaves some of them undefined, or an ISO-8859 page that
#' reads bytes of letters as C1 controls (Czech in `WINDOWS-1250` named
#' `ISO-8859-2`).
#' Such bytes are judged again by the odd spots of their readings among
#' the charsets that read every byte (see "A name that reads the bytes" in
#' [toUTF8()]), so the name can be passed to `iconv(from = )` and
#' [toUTF8()]; `""` if no such charset reads them (an ISO-8859 name then
#' stands).
#'
#' NUL bytes only at the start or the end (a C string's terminator, the
#' padding of a fixed-width field) are no part of the text: the bytes
#' between them are judged as above, so `c(charToRaw("hello"), as.raw(0))`
#' is `"ASCII"`, and [toUTF8()] gives `"hello"`.
#'
#' The detector counts NUL as ASCII, so bytes that hold NUL inside are
#' judged by their layout instead:
#' * with a byte-order mark, `"UTF-32"` or `"UTF-16"`, the names under which
#'   [iconv()] reads the mark and drops it;
#' * without one, `"UTF-32LE"`, `"UTF-32BE"`, `"UTF-16LE"` or `"UTF-16BE"`
#'   when the bytes are text in exactly that form: valid code units, paired
#'   surrogates, code points up to U+10FFFF, no control characters but tab,
#'   line and page breaks and escape, no private-use characters or
#'   noncharacters, and (for UTF-16) the NUL bytes where that byte order
#'   puts them, at least twice and in at least one code unit in 64 (a
#'   stray NUL or two in 8-bit text is no evidence of UTF-16);
#' * otherwise `""`: no other charset holds NUL, so the bytes are binary
#'   data (an image, a compressed stream, an executable).
#'
#' An incomplete last code unit is ignored, so UTF-16 and UTF-32 text cut
#' at any byte is still recognised; so are code units of NUL padding at the
#' end.
#'
#' The detector can count at most 4 GiB - 1 bytes (uchardet keeps 32 bits
#' of a length), so of a longer element only its first 4 GiB - 1 bytes are
#' judged.
#'
#' @param x A raw vector, or a list of raw vectors (`NULL` elements
#'   allowed), such as a `blob` column.
#' @param threads How many threads judge the elements (see
#'   [detectEncoding()]); the answers are the same for any number.
#' @return A character vector with one name per element of `x` (one name
#'   for a raw vector), keeping the names of the list. A `NULL` element
#'   gives `NA`; an empty raw vector gives `""`, as the empty string does.
#' @seealso [detectEncoding()] for strings, [detectFileEncoding()] for files.
#' @examples
#' dir <- system.file("extdata", package = "Lorvane")
#' russian <- file.path(dir, "russian.utf-8.txt")
#' text <- readChar(russian, file.size(russian))
#' bytes <- list(
#'   utf8 = charToRaw(text),
#'   utf16le = iconv(text, "UTF-8", "UTF-16LE", toRaw = TRUE)[[1]],
#'   utf32be = iconv(text, "UTF-8", "UTF-32BE", toRaw = TRUE)[[1]],
#'   koi8r = readBin(file.path(dir, "russian.koi8-r.txt"), "raw", 1e4),
#'   png_header = as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a,
#'                         0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52)),
#'   missing = NULL
#' )
#' charsets <- detectRawEncoding(bytes)
#' charsets
#'
#' # The name decodes the bytes:
#' substr(iconv(bytes["utf16le"], from = charsets[["utf16le"]], to = "UTF-8"),
#'        1, 40)
#' @family detection
#' @export
detectRawEncoding <- function(x, threads = getOption("Lorvane.threads", 1L)) {
  threads <- check_threads(threads)
  if (is.raw(x)) {
    x <- list(x)
  } else if (!is.list(x) || is.data.frame(x)) {
    abort("`x` must be a raw vector or a list of raw vectors, not ",
          describe_type(x), ".")
  } else {
    check_raw_elements(x)
  }
  out <- .Call(Lorvane_detectRawEncoding, x, threads)
  names(out) <- names(x)
  out
}
