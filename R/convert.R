#' Convert text of unknown charset to UTF-8
#'
#' `toUTF8()` turns strings, raw bytes or the text columns of a data frame
#' into UTF-8 text as its writer meant it: it finds each element's charset
#' (or takes `from`), and converts it with the converter that decodes real
#' text in that charset correctly, which is not always the one of the same
#' name.
#'
#' @section Which converter for which charset:
#' A charset name is not a converter. The names the detector reports are
#' mapped to these converters; for each, the first name the platform's
#' converter knows in this session is used:
#'
#' | detected | converted as | why |
#' |---|---|---|
#' | `SHIFT_JIS` | `CP932` | Windows' Shift_JIS: 0x5C and 0x7E are `\` and `~`, not yen and overline |
#' | `TIS-620`, `ISO-8859-11` | `CP874` | Windows-874 adds the bytes 0x80 to 0x9F that Thai text uses |
#' | `BIG5` | `CP950` | Windows' Big5 with its extensions |
#' | `EUC-KR`, `UHC` | `CP949` | Unified Hangul Code, a superset of EUC-KR |
#' | `ISO-8859-1` | `WINDOWS-1252` | text named Latin-1 uses 0x80 to 0x9F as Windows-1252 does |
#' | `ISO-8859-9` | `WINDOWS-1254` | the same for Turkish |
#' | `MAC-CYRILLIC`, `MAC-CENTRALEUROPE` | `MAC-CYRILLIC`, `MACCYRILLIC`; `MAC-CENTRALEUROPE`, `MACCENTRALEUROPE` | glibc and macOS spell them differently |
#' | `GB18030` | `GB18030`, `CP54936` | the Windows name as a fallback |
#' | `HZ-GB-2312` | decoded by the package, then `GB18030` | few converters know HZ |
#' | `ASCII` | `UTF-8` | ASCII is UTF-8 |
#' | others | the name itself, then `CP` for `WINDOWS-` | |
#'
#' Every element of one charset is converted by one converter, flushed and
#' reset at the end of each element, so the composing converters of
#' `WINDOWS-1255` and `WINDOWS-1258` cannot carry a letter from one
#' element into the next, as R's [iconv()] lets them do.
#'
#' @section Valid UTF-8 stays as it is:
#' With `from = NULL`, bytes that are valid UTF-8 and hold a non-ASCII byte
#' are taken as UTF-8 without asking the detector: valid UTF-8 is almost
#' never anything else, while the detector sometimes names short UTF-8 text
#' as a single-byte charset (`"caf\u00e9"` as `WINDOWS-1250`).
#'
#' @param x A character vector, a raw vector or a list of raw vectors (as
#'   [detectRawEncoding()] takes), or a data frame, whose character columns
#'   and factor levels are converted (other columns are left as they are).
#' @param from `NULL` to detect each element's charset, or charset names,
#'   recycled along `x` and used as given (mapped to converters as above).
#' @param sub What to do with bytes that are invalid in their charset: `NA`
#'   (the default) makes the element `NA`; `"byte"` replaces each bad byte
#'   by its hex code, as `"<e9>"`; any other string replaces it by that
#'   string (as [iconv()]'s `sub`). With a `sub`, no `NA` is made.
#' @return For a data frame, the data frame with its text converted (row
#'   names and attributes kept). Otherwise a character vector as long as
#'   `x` (1 for a raw vector), keeping its names, of UTF-8 strings marked
#'   `"UTF-8"` where they are not plain ASCII. `NA` stays `NA` and `""`
#'   stays `""`; a leading byte-order mark is removed. An element that cannot
#'   be converted (invalid bytes, or no charset found for non-empty input)
#'   becomes `NA`, and the call ends with one warning (class
#'   `lorvane_warning`) that says how many elements and which charsets.
#' @seealso [detectEncoding()], [detectRawEncoding()],
#'   [detectFileEncoding()]; `vignette("to-utf8", package = "Lorvane")`.
#' @examples
#' utf8 <- c(
#'   french = paste("L'\u00e9t\u00e9 dernier, nous avons lou\u00e9 une maison",
#'                  "pr\u00e8s de la c\u00f4te."),
#'   russian = paste("\u0412\u0435\u0447\u0435\u0440\u043e\u043c \u043c\u044b",
#'                   "\u0434\u043e\u043b\u0433\u043e \u0441\u0438\u0434\u0435\u043b\u0438",
#'                   "\u043d\u0430 \u0432\u0435\u0440\u0430\u043d\u0434\u0435."),
#'   japanese = paste0("\u6628\u65e5\u306e\u5348\u5f8c\u3001\u53cb\u9054\u3068",
#'                     "\u4e00\u7dd2\u306b\u53e4\u3044\u795e\u793e\u3092",
#'                     "\u8a2a\u306d\u307e\u3057\u305f\u3002"))
#' messy <- c(iconv(utf8[1], "UTF-8", "WINDOWS-1252"),
#'            iconv(utf8[2], "UTF-8", "KOI8-R"),
#'            iconv(utf8[3], "UTF-8", "SHIFT_JIS"))
#' detectEncoding(messy)
#' identical(toUTF8(messy), utf8)
#'
#' # Raw bytes, UTF-16 included, and a data frame.
#' toUTF8(list(iconv(utf8[2], "UTF-8", "UTF-16LE", toRaw = TRUE)[[1]]))
#' df <- data.frame(id = 1:3, text = unname(messy))
#' toUTF8(df)$text
#' @export
toUTF8 <- function(x, from = NULL, sub = NA) {
  if (!(length(sub) == 1L && (is.na(sub) || is.character(sub)))) {
    abort("`sub` must be NA or a single string, not ", describe_type(sub), ".")
  }
  if (is.data.frame(x)) {
    failures <- list()
    for (j in seq_along(x)) {
      column <- x[[j]]
      if (is.character(column)) {
        converted <- convert_text(column, from, sub)
        x[[j]] <- converted$text
        failures[[length(failures) + 1]] <- converted$failed
      } else if (is.factor(column)) {
        converted <- convert_text(levels(column), from, sub)
        levels(x[[j]]) <- converted$text
        failures[[length(failures) + 1]] <- converted$failed
      }
    }
    warn_failures(do.call(rbind, failures))
    return(x)
  }
  converted <- convert_text(x, from, sub)
  warn_failures(converted$failed)
  converted$text
}

# The converter names to try, in order, for a detected charset name.
charset_converters <- list(
  "SHIFT_JIS" = c("CP932", "WINDOWS-31J", "SHIFT_JIS"),
  "TIS-620" = c("CP874", "WINDOWS-874", "TIS-620"),
  "ISO-8859-11" = c("CP874", "WINDOWS-874", "ISO-8859-11"),
  "BIG5" = c("CP950", "BIG5"),
  "EUC-KR" = c("CP949", "UHC", "EUC-KR"),
  "UHC" = c("CP949", "UHC"),
  "ISO-8859-1" = c("WINDOWS-1252", "CP1252", "ISO-8859-1"),
  "ISO-8859-9" = c("WINDOWS-1254", "CP1254", "ISO-8859-9"),
  "MAC-CYRILLIC" = c("MAC-CYRILLIC", "MACCYRILLIC", "x-mac-cyrillic"),
  "MAC-CENTRALEUROPE" = c("MAC-CENTRALEUROPE", "MACCENTRALEUROPE", "x-mac-ce"),
  "GB18030" = c("GB18030", "CP54936"),
  "HZ-GB-2312" = c("GB18030", "CP54936", "CP936", "GB2312"),
  "ASCII" = c("UTF-8", "UTF8")
)

converter_aliases <- function(charset) {
  key <- toupper(charset)
  aliases <- charset_converters[[key]]
  if (is.null(aliases)) {
    aliases <- unique(c(charset, sub("^WINDOWS-", "CP", key)))
  }
  aliases
}

# Which alias this session's converter accepts, found once per charset.
converter_cache <- new.env(parent = emptyenv())

converter_accepts <- function(name) {
  .Call(Lorvane_converterAccepts, name)
}

# The first alias the converter accepts (probe() says so), or NA; cached
# per charset name for the session when probe is the real converter.
resolve_converter <- function(charset, probe = converter_accepts) {
  cache <- identical(probe, converter_accepts)
  if (cache && !is.null(converter_cache[[charset]])) {
    return(converter_cache[[charset]])
  }
  found <- NA_character_
  for (alias in converter_aliases(charset)) {
    if (isTRUE(probe(alias))) {
      found <- alias
      break
    }
  }
  if (cache) converter_cache[[charset]] <- found
  found
}

# Bytes of strings that are valid UTF-8 and not plain ASCII.
is_nonascii_utf8 <- function(x) {
  if (is.character(x)) {
    return(!is.na(x) & validUTF8(x) & grepl("[\x80-\xff]", x, useBytes = TRUE))
  }
  vapply(x, function(b) {
    !is.null(b) && length(b) > 0L && !any(b == as.raw(0)) && any(b > as.raw(0x7f)) &&
      validUTF8(rawToChar(b))
  }, logical(1), USE.NAMES = FALSE)
}

# The text of x in UTF-8, and a table of the elements that failed.
convert_text <- function(x, from, sub, call = sys.call(-1)) {
  if (is.raw(x)) {
    x <- list(x)
  } else if (is.list(x)) {
    bad <- .Call(Lorvane_firstNonRaw, x)
    if (bad > 0) {
      abort("`x[[", format(bad, scientific = FALSE), "]]` must be a raw ",
            "vector or NULL, not ", describe_type(x[[bad]]), ".", call = call)
    }
  } else if (!is.character(x)) {
    abort("`x` must be a character vector, a raw vector, a list of raw ",
          "vectors or a data frame, not ", describe_type(x), ".", call = call)
  }
  n <- length(x)
  missing <- if (is.character(x)) is.na(x) else vapply(x, is.null, NA)
  if (is.null(from)) {
    charset <- rep("UTF-8", n)
    guess <- !missing & !is_nonascii_utf8(x)
    charset[guess] <- if (is.character(x)) detectEncoding(x[guess]) else
      detectRawEncoding(x[guess])
  } else {
    if (!is.character(from) || anyNA(from) || !(length(from) %in% c(1L, n))) {
      abort("`from` must be NULL, one charset name or one per element of ",
            "`x` (", n, "), not ", describe_type(from), " of length ",
            length(from), ".", call = call)
    }
    charset <- rep_len(from, n)
  }
  empty <- !missing & (if (is.character(x)) !nzchar(x, keepNA = FALSE) else
    lengths(x) == 0L)
  text <- rep(NA_character_, n)
  text[empty] <- ""
  todo <- !missing & !empty
  failed_charset <- character()
  for (cs in unique(charset[todo])) {
    at <- which(todo & charset == cs)
    converter <- if (nzchar(cs)) resolve_converter(cs) else NA_character_
    if (is.na(converter)) {
      failed_charset <- c(failed_charset, rep(cs, length(at)))
      next
    }
    text[at] <- .Call(Lorvane_convertToUTF8, x[at], converter,
                      toupper(cs) == "HZ-GB-2312", sub)
    failed_charset <- c(failed_charset, rep(cs, sum(is.na(text[at]))))
  }
  names(text) <- names(x)
  list(text = text, failed = data.frame(charset = failed_charset,
                                        stringsAsFactors = FALSE))
}

warn_failures <- function(failed, call = sys.call(-1)) {
  if (is.null(failed) || !nrow(failed)) return(invisible())
  counts <- table(ifelse(nzchar(failed$charset), failed$charset, "no charset found"))
  warn(nrow(failed), if (nrow(failed) == 1L) " element" else " elements",
       " could not be converted and became NA (",
       paste0(names(counts), ": ", counts, collapse = ", "), ")", call = call)
}
