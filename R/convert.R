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
#' The table applies to these names in any case, detected or given in
#' `from`: a name given is a charset, which is read as its writers' machines
#' wrote it, and `toUTF8(x, from = detectEncoding(x))` converts each
#' element as `toUTF8(x)` converts one it judged to be in that charset.
#' Any other name goes to the platform's converter as it is. To decode
#' with the platform's own table of one of the names above, give it another
#' name the converter knows. With glibc (Linux), `"SJIS"`
#' is glibc's Shift_JIS, the table R's [iconv()] and
#' `read.csv(fileEncoding = "SHIFT_JIS")` use: it reads 0x5C as `¥` and
#' 0x8160 as `〜` (U+301C), where `"SHIFT_JIS"` (as `CP932`) gives `\` and
#' `～` (U+FF5E); `"LATIN1"` is ISO-8859-1 with 0x80 to 0x9F as control
#' characters.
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
#' Each value's charset is kept as `attr(result, "from")`: one name per
#' element (`"ASCII"` for plain ASCII and `""`, `NA` for `NA`), the
#' column's charset for every value when the column has one. When some
#' values of a column were read in a charset other than the column's (a
#' column that mixes sources, or valid UTF-8 beside legacy bytes) while the
#' column's charset reads at least half of them, the call's one warning
#' says how many and in which charsets.
#'
#' Measured on fields of 8 to 24 characters cut from texts that the
#' judgement was not tuned on (the columns benchmark of the package's
#' source repository, `bench/columns.md`; see
#' `vignette("columns-files", package = "Lorvane")`), pooling converts
#' 100.0% of the fields of single-source columns right, against 97.5% value
#' by value, and 98.5% of those of columns of 95 values of one source and 5
#' of another, against 97.8%; of the fields of columns that mix 2, 3 or
#' 5 sources it converts 96.4%, where value by value converts 97.4%, so
#' set `pool = FALSE` for a vector known to mix sources.
#'
#' A column of many sources is not judged as one of a few: when more than
#' 12 charsets are each the detector's answer for at least 4 of its short
#' values and 2% of them, or its groups of values would take more than 12
#' charsets, each value is converted as with `pool = FALSE`, and the column
#' has no charset of its own (so no warning speaks of values read in
#' another charset than the column's). On one column of every field of 61
#' sources this converts 86% of them right, where judging them as a few
#' sources converted 72%.
#'
#' On one thread pooling costs less than `pool = FALSE` on distinct
#' sentences (0.8 times), and 1.2 times as much on that column of 61
#' sources: each distinct value is fed to the detector once alone, and
#' the short ones once more within one pooled judgement of at most 64 KB
#' per column.
#'
#' Set `pool = FALSE` when the elements of a vector are not one column: a
#' vector that gathers whole files, pages or messages from unrelated
#' sources, or a column whose every value stands on its own and whose
#' values you want each judged alone.
#'
#' @section A short value alone (`pool = FALSE`):
#' The detector often misnames a value of a few words in a single-byte
#' charset: a few letters are too little for its models. A value judged
#' alone (with `pool = FALSE`, or the only distinct value of a column) that
#' is under 256 bytes, holds a byte of 0x80 or above and is not valid UTF-8
#' is therefore read in the detector's charset and in the single-byte
#' charsets that read its bytes, and each reading is weighed by a model of
#' the letters and letter pairs of about 40 languages, built into the
#' package from texts of its own. Another charset than the detector's is
#' taken only when its reading is clearly the more plausible text; on a tie
#' the detector's answer stands, and a multi-byte answer that reads the
#' bytes always does. A value the detector names no charset for is read in
#' the one CJK table whose common zone holds nine in ten of its characters
#' (at least two), when there is one (see [detectSharedEncoding()]). [detectEncoding()] still gives the detector's own
#' answer, so for such a value `attr(result, "from")` can differ from it.
#' Measured on fields of 8 to 24 characters of the package's texts that the
#' model was not built from, value by value (`bench/accuracy.md` in the
#' source repository): 95.8% right, against 89.1% with the detector's
#' answer alone, at about 1.75 times the cost. A longer value judged alone
#' is named as [toUTF8File()] names a file of the same bytes: single-byte
#' text whose letters leave no doubt by the letter model (its quick
#' judgement), any other by the detector.
#'
#' @section Valid UTF-8 stays as it is:
#' With `from = NULL`, bytes that are valid UTF-8 and hold a non-ASCII byte
#' are taken as UTF-8 without asking the detector: valid UTF-8 is almost
#' never anything else, while the detector sometimes names short UTF-8 text
#' as a single-byte charset (`"café"` as `WINDOWS-1250`). Bytes given
#' as UTF-8 are checked by the package itself, since glibc's converter lets
#' through 5- and 6-byte forms that are no UTF-8.
#'
#' @section A name that reads the bytes:
#' The detector (uchardet 0.0.7) sometimes names `"UTF-8"` for bytes that
#' are not valid UTF-8: short texts its single-byte models know poorly
#' (Ukrainian or Belarusian in `WINDOWS-1251`, `IBM855`, `TIS-620`) or
#' random high bytes, when a pair of their bytes happens to form a UTF-8
#' character. Such an answer would make the element `NA`, so it is judged
#' again: the detector is asked once more with those pairs broken, and its
#' answer and the single-byte charsets it reports are weighed by how few odd
#' spots (a capital inside a word, a symbol between letters, letters of two
#' scripts side by side) their readings have; only a charset that reads
#' every byte takes part. So are bytes named a single-byte charset that
#' leaves some of them undefined, and bytes named an ISO-8859 page that
#' reads some of them (0x80 to 0x9F) as C1 controls, which no text holds:
#' Czech in `WINDOWS-1250` is named `ISO-8859-2`, whose reading loses its
#' `š`, `ť` and `ž` (the name stands when no other charset reads them).
#' The same rule names the values of a column
#' (`pool = TRUE`), and [detectRawEncoding()], [detectFileEncoding()],
#' [detectSharedEncoding()] and [toUTF8File()] follow it; [detectEncoding()]
#' alone reports the detector's answer as it is.
#'
#' @section Column names:
#' The names of a data frame are text of the same source as its values, so
#' they are converted too (row names are left as they are: they are mostly
#' numbers or keys made by R). Names are few and short, and judged alone
#' they are often misnamed; so with `pool = TRUE` the names that are
#' neither ASCII nor valid UTF-8 are judged as values of one column that
#' also holds every text value of the data frame, and each takes the
#' charset of the values it is found to share one with. On data frames of
#' 3 rows and 4 or 5 columns in 18 charsets (Russian, Ukrainian, Bulgarian,
#' Greek, Hebrew, Japanese, Polish, French), 62 of 66 non-ASCII names came
#' back right so, against 53 judged as a column of their own and 48 one at
#' a time. With `from`, names are converted from `from` (its first element
#' when one is given per row); with `pool = FALSE`, each alone. A name
#' that cannot be converted keeps its bytes, and the call's warning counts
#' it.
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
#'   along `x`. The names in the table above are mapped to its converters;
#'   any other name is given to the converter as it is.
#' @param sub What to do with bytes that are invalid in their charset, as
#'   [iconv()]'s `sub`:
#'   * `NA` (the default): the element becomes `NA`;
#'   * `"byte"`: each bad byte becomes its hex code, `"<e9>"`;
#'   * `"Unicode"`, `"c99"`: the same as `"byte"`. In [iconv()] these write
#'     the code point (`"<U+00E9>"`, `"\u00e9"`) of a character the target
#'     charset lacks; UTF-8 lacks none, and a bad byte is no character, so
#'     it has no code point to write;
#'   * any other string (`""`, `"?"`, `"\ufffd"`): each bad byte becomes
#'     that string, translated to UTF-8 first.
#'
#'   With a `sub`, no element becomes `NA` for invalid bytes. Byte by byte:
#'   `"caf\xe9"` as UTF-8 gives `"caf<e9>"` with `"byte"` and `"caf?"` with
#'   `"?"`.
#' @param threads How many threads judge and convert at once: a whole
#'   number from 1 (see [detectEncoding()]); the answers are the same for
#'   any number.
#' @param pool `TRUE` (the default) to judge the charset of a vector, or of
#'   each text column of a data frame, from all its distinct values
#'   together; `FALSE` to judge each element alone. Used only with
#'   `from = NULL`.
#' @return For a data frame, the data frame with its text and its column
#'   names converted (row names and attributes kept); `attr(result, "from")`
#'   is a named list with, for each text column, the charset each row was
#'   read in (a factor's rows take their level's). Otherwise a character
#'   vector as long as `x` (1 for a raw vector), keeping its names, of UTF-8
#'   strings marked `"UTF-8"` where they are not plain ASCII, with
#'   `attr(result, "from")`, the charset each element was read in (unnamed).
#'   Whatever `pool` and `from` are, it is `NA` for `NA` (and `NULL`),
#'   `"ASCII"` for `""` (or only NUL bytes) and for plain ASCII that stays as
#'   it is, and for every other element the charset it was converted from,
#'   or tried in when it failed (`NA` when no charset was found): with
#'   `pool = TRUE`, the one judged for its column (see "One column, one
#'   charset"); with `pool = FALSE`, the one judged for it alone, or
#'   `"UTF-8"` for valid UTF-8 kept as it is; with `from`, the name given
#'   for it, as given. `NA` stays `NA` and `""`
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
#' # Sample texts shipped with the package, each in a legacy charset.
#' dir <- system.file("extdata", package = "Lorvane")
#' read_bytes <- function(file) {
#'   path <- file.path(dir, file)
#'   readChar(path, file.size(path), useBytes = TRUE)
#' }
#' messy <- vapply(c("french.windows-1252.txt", "russian.koi8-r.txt",
#'                   "japanese.shift_jis.txt"), read_bytes, "",
#'                 USE.NAMES = FALSE)
#' detectEncoding(messy)
#' substr(toUTF8(messy), 1, 40)
#'
#' # Raw bytes, UTF-16 included, and a data frame.
#' german <- readLines(file.path(dir, "german.utf-8.txt"), warn = FALSE)
#' toUTF8(list(iconv(german, "UTF-8", "UTF-16LE", toRaw = TRUE)[[1]]))
#' df <- data.frame(id = 1:3, text = unname(messy))
#' toUTF8(df)$text
#'
#' # A column of short Romanian fields from one ISO-8859-16 export: one at
#' # a time, some are misnamed and come back wrong; judged together, all
#' # come back right.
#' legacy <- readLines(file.path(dir, "fields.iso-8859-16.txt"))
#' table(detectEncoding(legacy))
#' detectSharedEncoding(legacy)
#' fields <- toUTF8(legacy)
#' head(fields)
#' alone <- toUTF8(legacy, pool = FALSE)
#' data.frame(alone, pooled = fields)[alone != fields, ]
#'
#' # Bytes that are invalid in their charset: NA, or replaced.
#' bad <- "caf\xe9 au lait"   # WINDOWS-1252 bytes, given as UTF-8
#' toUTF8(bad, from = "UTF-8")
#' toUTF8(bad, from = "UTF-8", sub = "byte")
#' toUTF8(bad, from = "UTF-8", sub = "?")
#' @family conversion
#' @export
toUTF8 <- function(x, from = NULL, sub = NA, pool = TRUE,
                   threads = getOption("Lorvane.threads", 1L)) {
  sub <- check_sub(sub)
  check_pool(pool)
  threads <- check_threads(threads)
  if (is.data.frame(x)) {
    # Judged with the text as it came, before the columns are converted.
    named <- convert_names(x, from, sub, pool, threads)
    failures <- list()
    read_from <- list()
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
        # Per row, as for a character column.
        if (!is.null(converted$from)) {
          converted$from <- converted$from[as.integer(column)]
          converted$otherwise <- read_otherwise(converted$from, converted$otherwise$main)
        }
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
      converted$column <- named$names[j]
      failures[[length(failures) + 1L]] <- converted
      if (!is.null(converted$from)) read_from[[named$names[j]]] <- converted$from
    }
    names(x) <- named$names
    problems <- warn_failures(failures, TRUE, names_kept = named$kept)
    attr(x, "problems") <- problems
    if (length(read_from)) attr(x, "from") <- read_from
    return(x)
  }
  converted <- convert_text(x, from, sub, pool, threads)
  out <- converted$text
  attr(out, "from") <- converted$from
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
  # iconv()'s "Unicode" and "c99" write the code point of a character the
  # target charset lacks. UTF-8 lacks none: what is replaced here is a byte
  # that is no character, with no code point, so it is shown as "byte"
  # shows it, as iconv() does for input it cannot read.
  if (identical(sub, "Unicode") || identical(sub, "c99")) return("byte")
  sub <- enc2utf8(sub)
  if (!validUTF8(sub)) {
    abort("`sub` must be text in a known encoding, not bytes that are not ",
          "UTF-8.", call = call)
  }
  sub
}

# `from` must be NULL, or charset names: one, or one per element (`each`
# says of what), with no NA (and, with `empty = FALSE`, no "").
check_from <- function(from, n, each, empty = TRUE, call = sys.call(-1)) {
  if (is.null(from)) return(invisible())
  if (!is.character(from) || !(length(from) %in% c(1L, n))) {
    abort("`from` must be NULL, one charset name or one per ", each, " (",
          n, "), not ", describe_type(from), " of length ", length(from), ".",
          call = call)
  }
  bad <- if (empty) is.na(from) else is.na(from) | !nzchar(from)
  if (any(bad)) {
    at <- which(bad)[1L]
    what <- if (is.na(from[at])) "NA" else '""'
    abort("`from` must be NULL or charset names, not ", what,
          if (length(from) > 1L) paste0(" (`from[", at, "]`)"), ": give the ",
          "charset, or NULL to judge it.", call = call)
  }
  invisible()
}

# x as the native code takes it: a character vector, or a plain list of raw
# vectors and NULLs. Lists lose their class, so no method of it is called.
check_text <- function(x, call = sys.call(-1)) {
  if (is.raw(x)) return(list(x))
  if (is.list(x) && !is.data.frame(x)) {
    check_raw_elements(x, call = call)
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
  check_from(from, n, "element of `x`", call = call)
  text <- if (is.null(from) && pool) {
    .Call(Lorvane_toUTF8Pooled, x, sub, threads)
  } else {
    .Call(Lorvane_toUTF8, x, if (n > 0L) from, sub, threads)
  }
  found <- attr(text, "problems")
  dropped <- attr(text, "dropped_ends")
  from_of <- attr(text, "from")
  main <- attr(text, "column_charset")
  attributes(text) <- NULL
  names(text) <- names(x)
  problems <- if (!is.null(found)) {
    problems_frame(index = found$index, reason = found$reason, offset = found$offset)
  }
  list(text = text, problems = problems, dropped = dropped, from = from_of,
       otherwise = read_otherwise(from_of, main))
}

# The elements of a pooled column read in a charset other than the
# column's: how many, of how many that are not plain ASCII, and in which
# charsets (a table); NULL when there are none, or when the column's
# charset reads fewer than half of them.
read_otherwise <- function(from, main) {
  if (is.null(from) || is.null(main) || is.na(main)) return(NULL)
  judged <- !is.na(from) & from != "ASCII"
  other <- judged & from != main
  # Where the column's charset holds fewer than half of its values (a
  # vector of whole texts, each judged alone), there is no column to speak of.
  if (!any(other) || 2 * sum(judged & !other) < sum(judged)) return(NULL)
  list(count = sum(other), of = sum(judged), main = main,
       charsets = sort(table(from[other]), decreasing = TRUE))
}

# The column names of a data frame in UTF-8. Names are text of the same
# source as the values, but few and short: judged alone they are often
# misnamed, so with `pool` they are judged as values of one column that
# also holds every text value of the data frame (each name then takes the
# charset of the group it is found to belong to). With `from`, they are
# converted from its first element; with `pool = FALSE`, each alone. Names
# that are ASCII or valid UTF-8 cost no judgement. A name that cannot be
# converted is kept as it was; `kept` counts them.
convert_names <- function(x, from, sub, pool, threads, call = sys.call(-1)) {
  nm <- names(x)
  if (!length(nm)) return(list(names = nm, kept = 0L))
  legacy <- !is.na(nm) & !validUTF8(nm)
  if (!any(legacy)) {
    # Valid UTF-8 is kept as it is, marked so that it prints as text.
    high <- !is.na(nm) & grepl("[^\x01-\x7f]", nm, perl = TRUE, useBytes = TRUE)
    Encoding(nm)[high] <- "UTF-8"
    return(list(names = nm, kept = 0L))
  }
  text <- if (!is.null(from)) {
    convert_text(nm, from[[1L]], sub, FALSE, threads, call = call)$text
  } else if (!pool) {
    convert_text(nm, NULL, sub, FALSE, threads, call = call)$text
  } else {
    values <- lapply(x, function(column) {
      if (is.character(column)) as.vector(column) else
        if (is.factor(column)) levels(column)
    })
    values <- unlist(values, use.names = FALSE)
    convert_text(c(nm, values), NULL, sub, TRUE, threads,
                 call = call)$text[seq_along(nm)]
  }
  kept <- is.na(text) & !is.na(nm)
  text[kept] <- nm[kept]
  list(names = text, kept = sum(kept))
}

# One warning for all the conversions of a call: how many elements became
# NA, the first few and why, how many lost an incomplete character at
# their end, and how many column names were kept as they were. Returns
# every problem as one data frame (NULL for none).
warn_failures <- function(conversions, columns = FALSE, names_kept = 0L,
                          call = sys.call(-1)) {
  found <- Filter(Negate(is.null), lapply(conversions, function(c) c$problems))
  problems <- if (length(found) == 1L) found[[1]] else if (length(found))
    do.call(rbind, found)
  if (!is.null(problems)) rownames(problems) <- NULL
  dropped <- if (is.null(problems)) logical() else
    problems$reason == dropped_end_reason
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
  if (names_kept > 0) {
    parts <- c(parts, paste0(
      format(names_kept, scientific = FALSE),
      if (names_kept == 1) " column name" else " column names",
      " could not be converted and ", if (names_kept == 1) "was" else "were",
      " kept as ", if (names_kept == 1) "it was" else "they were"))
  }
  for (c in conversions) {
    o <- c$otherwise
    if (is.null(o)) next
    shown <- paste0(names(o$charsets), ": ", format(as.vector(o$charsets), big.mark = ","),
                    collapse = "; ")
    parts <- c(parts, paste0(
      if (columns) paste0("`", shorten(c$column, 30L), "`: "),
      format(o$count, big.mark = ","), " of ", format(o$of, big.mark = ","),
      if (o$of == 1) " element" else " elements", " that are not plain ASCII ",
      if (o$count == 1) "was" else "were", " read in a charset other than the column's ",
      o$main, " (", shown, "); see `attr(<result>, \"from\")`"))
  }
  warn_problems(parts, call, kept = !is.null(problems))
  problems
}

# The reason the native code gives an element that lost a cut-off
# character at its end (it is converted, not NA).
dropped_end_reason <- "a UTF-16 or UTF-32 character cut off at the end was dropped"
