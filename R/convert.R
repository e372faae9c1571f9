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
#' @section One column, one charset (`pool = TRUE`):
#' Text that needs converting usually arrives as a column: the values of
#' one field of one export or one site, all in one charset, each a few
#' words long. Judged one at a time, short values are often misnamed and
#' come back as the wrong letters or `NA`. With `from = NULL` and
#' `pool = TRUE` (the default), a character vector or a list of raw vectors
#' is judged as one column from all its distinct values together, as
#' [detectSharedEncoding()] describes, and each value is converted from the
#' charset judged for it: the column's charset when its values share one;
#' in a column that mixes sources, the charset of the group the value was
#' found to belong to. A data frame's text columns are each judged on their
#' own; a single raw vector is one value. Values of 256 bytes or more (or 64
#' bytes of 0x80 and above) are long enough to be judged alone and keep
#' their own answer.
#'
#' On the fixtures of `bench/columns.R` (fields of 8 to 24 characters cut
#' from texts in 37 charsets), pooling converts 99.6% of the fields of
#' single-source columns right, against 88.9% value by value, and 97.7% of
#' the fields of columns that mix 2 or 3 sources, against 93.2%. It costs
#' about as much as `pool = FALSE`: each distinct value is fed to the
#' detector once alone, and the short ones once more within one pooled
#' judgement of at most 64 KB per column.
#'
#' Set `pool = FALSE` when the elements of a vector are not one column: a
#' vector that gathers whole files, pages or messages from unrelated
#' sources, or a column whose every value stands on its own and whose
#' values you want each judged as [detectEncoding()] judges them.
#'
#' @section Valid UTF-8 stays as it is:
#' With `from = NULL`, bytes that are valid UTF-8 and hold a non-ASCII byte
#' are taken as UTF-8 without asking the detector: valid UTF-8 is almost
#' never anything else, while the detector sometimes names short UTF-8 text
#' as a single-byte charset (`"caf\u00e9"` as `WINDOWS-1250`). Bytes given
#' as UTF-8 are checked by the package itself, since glibc's converter lets
#' through 5- and 6-byte forms that are no UTF-8.
#'
#' @section NUL, cut text and long elements:
#' Raw bytes may hold NUL, which no R string can. NUL bytes at the start
#' or end of a byte-oriented charset's text (a terminator, padding) and
#' U+0000 at the end of UTF-16 or UTF-32 text are dropped; a NUL inside the
#' text makes the element `NA`. UTF-16 and UTF-32 text cut off inside a
#' character (an odd length, half a surrogate pair) is converted as far as
#' it is whole, and the warning says how many elements lost such an end.
#' An element whose UTF-8 would pass R's limit for a string (2^31 - 1
#' bytes) becomes `NA`. Ctrl-C and time limits are answered within every
#' megabyte converted, also inside one huge element.
#'
#' @param x A character vector, a raw vector or a list of raw vectors (as
#'   [detectRawEncoding()] takes), or a data frame, whose character columns
#'   and factor levels are converted (other columns are left as they are).
#' @param from `NULL` to detect the charsets, or charset names, recycled
#'   along `x` and used as given (mapped to converters as above).
#' @param sub What to do with bytes that are invalid in their charset: `NA`
#'   (the default) makes the element `NA`; `"byte"` replaces each bad byte
#'   by its hex code, as `"<e9>"`; any other string replaces it by that
#'   string (as [iconv()]'s `sub`), translated to UTF-8 first. With a
#'   `sub`, no element becomes `NA` for invalid bytes.
#' @param threads How many threads judge and convert at once: a whole
#'   number from 1 (see [detectEncoding()]); the answers are the same for
#'   any number.
#' @param pool `TRUE` (the default) to judge the charset of a vector, or of
#'   each text column of a data frame, from all its distinct values
#'   together; `FALSE` to judge each element alone. Used only with
#'   `from = NULL`.
#' @return For a data frame, the data frame with its text converted (row
#'   names and attributes kept). Otherwise a character vector as long as
#'   `x` (1 for a raw vector), keeping its names, of UTF-8 strings marked
#'   `"UTF-8"` where they are not plain ASCII. `NA` stays `NA` and `""`
#'   stays `""`; a leading byte-order mark is removed. An element that cannot
#'   be converted (invalid bytes, no charset found for non-empty input, no
#'   converter for the charset, a NUL inside) becomes `NA`, and the call
#'   ends with one warning (class `lorvane_warning`) that says how many
#'   elements and shows the first three. A data frame's matrix and classed
#'   columns keep their shape and class.
#'
#'   Every such element is kept on the result as `attr(result, "problems")`,
#'   a data frame with a row per element: `index` (its position, from 1),
#'   `reason` (`"invalid in WINDOWS-1252"`, `"no charset found"`,
#'   `"no converter for ..."`, `"a NUL byte inside"`, `"too long for an R
#'   string"`) and `offset`, the byte (from 0) of the first invalid byte
#'   where invalid bytes are why, else `NA`. Elements that lost a UTF-16 or
#'   UTF-32 character cut off at their end are rows too, with that reason.
#'   For a data frame, `column` (the column's name) comes first and `index`
#'   is the row; a factor's failed level gives a row for each row that holds
#'   it. The attribute is absent when nothing failed; like any attribute,
#'   it is lost when the result is subset.
#' @seealso [detectSharedEncoding()], [detectEncoding()], [detectRawEncoding()],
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
#'
#' # A column of short Romanian fields from one ISO-8859-16 export: one at
#' # a time, some are misnamed and come back wrong; judged together, all
#' # come back right.
#' fields <- c("\u0219i a\u0219a mai departe", "\u00een \u021bara noastr\u0103",
#'   "pe strad\u0103 \u0219i \u00een pia\u021b\u0103", "\u0219coala din ora\u0219",
#'   "for\u021ba \u0219i cur\u0103jul", "mul\u021bumesc frumos",
#'   "o c\u0103su\u021b\u0103 mic\u0103", "pe malul m\u0103rii",
#'   "\u021b\u0103ranii din sat", "b\u0103tr\u00e2na \u0219tia tot",
#'   "a\u0219tept\u0103m vara", "\u0219i-a f\u0103cut treaba",
#'   "la \u021bar\u0103, la bunici", "un pe\u0219te mare",
#'   "ne-am \u00eent\u00e2lnit acolo", "cu pu\u021bin\u0103 r\u0103bdare",
#'   "toat\u0103 lumea \u0219tie", "ni\u0219te prieteni vechi")
#' legacy <- iconv(fields, "UTF-8", "ISO-8859-16")
#' table(detectEncoding(legacy))
#' detectSharedEncoding(legacy)
#' identical(toUTF8(legacy), fields)
#' alone <- toUTF8(legacy, pool = FALSE)
#' alone[alone != fields]
#' @family conversion
#' @export
toUTF8 <- function(x, from = NULL, sub = NA, pool = TRUE,
                   threads = getOption("Lorvane.threads", 1L)) {
  sub <- check_sub(sub)
  check_pool(pool)
  threads <- check_threads(threads)
  if (is.data.frame(x)) {
    failures <- list()
    for (j in seq_along(x)) {
      column <- .subset2(x, j)
      if (is.character(column)) {
        converted <- convert_text(column, from, sub, pool, threads)
        # A matrix or classed column keeps its shape and class.
        attributes(converted$text) <- attributes(column)
        x[[j]] <- converted$text
      } else if (is.factor(column)) {
        converted <- convert_text(levels(column), from, sub, pool, threads)
        levels(x[[j]]) <- converted$text
        # The rows whose level failed, each with its level's problem.
        if (!is.null(converted$problems)) {
          codes <- as.integer(column)
          rows <- which(codes %in% converted$problems$index)
          found <- converted$problems[match(codes[rows], converted$problems$index), ]
          found$index <- rows
          converted$problems <- if (length(rows)) found
        }
      } else {
        next
      }
      if (!is.null(converted$problems)) {
        converted$problems <- data.frame(column = names(x)[j], converted$problems,
                                         stringsAsFactors = FALSE, row.names = NULL)
      }
      failures[[length(failures) + 1L]] <- converted
    }
    problems <- warn_failures(failures, TRUE)
    attr(x, "problems") <- problems
    return(x)
  }
  converted <- convert_text(x, from, sub, pool, threads)
  out <- converted$text
  attr(out, "problems") <- warn_failures(list(converted))
  out
}

# `pool` must be TRUE or FALSE.
check_pool <- function(pool, call = sys.call(-1)) {
  if (!(is.logical(pool) && length(pool) == 1L && !is.na(pool))) {
    what <- if (is.logical(pool) && length(pool) == 1L) "NA" else
      paste0(describe_type(pool), if (length(pool) != 1L) paste(" of length", length(pool)))
    abort("`pool` must be TRUE or FALSE, not ", what, ".", call = call)
  }
  invisible()
}

# `sub` as the native code takes it: NA, or one string in UTF-8.
check_sub <- function(sub, call = sys.call(-1)) {
  if (!(length(sub) == 1L && (is.na(sub) || is.character(sub)))) {
    abort("`sub` must be NA or a single string, not ", describe_type(sub),
          if (length(sub) != 1L) paste(" of length", length(sub)), ".",
          call = call)
  }
  if (is.na(sub)) return(NA_character_)
  sub <- enc2utf8(sub)
  if (!validUTF8(sub)) {
    abort("`sub` must be text in a known encoding, not bytes that are not ",
          "UTF-8.", call = call)
  }
  sub
}

# x as the native code takes it: a character vector, or a plain list of raw
# vectors and NULLs. Lists lose their class, so no method of it is called.
check_text <- function(x, call = sys.call(-1)) {
  if (is.raw(x)) return(list(x))
  if (is.list(x) && !is.data.frame(x)) {
    bad <- .Call(Lorvane_firstNonRaw, x)
    if (bad > 0) {
      abort("`x[[", format(bad, scientific = FALSE), "]]` must be a raw ",
            "vector or NULL, not ", describe_type(.subset2(x, bad)), ".",
            call = call)
    }
    return(unclass(x))
  }
  if (!is.character(x)) {
    abort("`x` must be a character vector, a raw vector, a list of raw ",
          "vectors or a data frame, not ", describe_type(x), ".", call = call)
  }
  x
}

# The text of x in UTF-8, and why elements failed. With `pool` and no
# `from`, x is one column, judged as a whole.
convert_text <- function(x, from, sub, pool = FALSE, threads = 1L,
                         call = sys.call(-1)) {
  x <- check_text(x, call = call)
  n <- length(x)
  if (!is.null(from) &&
      (!is.character(from) || anyNA(from) || !(length(from) %in% c(1L, n)))) {
    abort("`from` must be NULL, one charset name or one per element of ",
          "`x` (", n, "), not ", describe_type(from), " of length ",
          length(from), ".", call = call)
  }
  text <- if (is.null(from) && pool) {
    .Call(Lorvane_toUTF8Pooled, x, sub, threads)
  } else {
    .Call(Lorvane_toUTF8, x, if (n > 0L) from, sub, threads)
  }
  found <- attr(text, "problems")
  dropped <- attr(text, "dropped_ends")
  attributes(text) <- NULL
  names(text) <- names(x)
  problems <- if (!is.null(found)) {
    problems_frame(index = found$index, reason = found$reason, offset = found$offset)
  }
  list(text = text, problems = problems, dropped = dropped)
}

# One warning for all the conversions of a call: how many elements became
# NA, the first few and why, and how many lost an incomplete character at
# their end. Returns every problem as one data frame (NULL for none).
warn_failures <- function(conversions, columns = FALSE, call = sys.call(-1)) {
  found <- Filter(Negate(is.null), lapply(conversions, function(c) c$problems))
  if (!length(found)) return(NULL)
  problems <- if (length(found) == 1L) found[[1]] else do.call(rbind, found)
  rownames(problems) <- NULL
  dropped <- problems$reason == dropped_end_reason
  failed <- which(!dropped)
  parts <- character()
  if (length(failed)) {
    # Only the first few are shown.
    first <- utils_head(failed, 3L)
    where <- if (columns) {
      paste0("`", shorten(problems$column[first], 30L), "` row ", problems$index[first])
    } else {
      paste("element", problems$index[first])
    }
    at <- ifelse(is.na(problems$offset[first]), "",
                 paste0(" at byte ", format(problems$offset[first], scientific = FALSE, trim = TRUE)))
    shown <- paste0(where, ": ", shorten(problems$reason[first]), at)
    parts <- listed(length(failed), "element could not be converted and became NA",
                    "elements could not be converted and became NA", shown)
  }
  if (any(dropped)) {
    count <- sum(dropped)
    parts <- c(parts, paste0(
      format(count, scientific = FALSE, big.mark = ","),
      if (count == 1) " element ends" else " elements end",
      " in a UTF-16 or UTF-32 character cut off by the end of the bytes,",
      " which was dropped"))
  }
  warn_problems(parts, call)
  problems
}

# The reason the native code gives an element that lost a cut-off
# character at its end (it is converted, not NA).
dropped_end_reason <- "a UTF-16 or UTF-32 character cut off at the end was dropped"
