#' Repair text that was decoded with the wrong charset
#'
#' `fixMojibake()` undoes the commonest charset fault: UTF-8 text that was
#' read as a single-byte charset and stored again as UTF-8, so that
#' `"café"` became `"cafÃ©"` and `"’"` became
#' `"â€™"`. Such text is valid UTF-8, so [toUTF8()] leaves it
#' as it is; `fixMojibake()` finds it and reads it back.
#'
#' @section What is repaired:
#' UTF-8 that was decoded as `WINDOWS-1252` (or `ISO-8859-1`),
#' `WINDOWS-1250`, `WINDOWS-1251`, `WINDOWS-1254`, `KOI8-R`, `MAC-ROMAN` or
#' `CP437`, one layer or several (`"ÃƒÂ©"`), over the
#' whole value or over each stretch of it that holds mojibake (a file
#' appended to by two programs). For `WINDOWS-1252` also the lossy forms: a
#' byte that charset leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) dropped
#' or written as `"?"` or U+FFFD, and a no-break space written as a plain
#' space (`"Ã "` for `"à"`). A lost byte is filled in when one
#' of its possible values fits clearly best: by its neighbours, the case
#' the text around it expects, the alphabet of the line's other letters,
#' and then a letter model counted from text in 44 languages, which must
#' find the stretch clearly likelier with that value than with any other;
#' otherwise the stretch is left as it is.
#'
#' @section How it decides:
#' A stretch of non-ASCII characters is a candidate when the bytes a
#' charset gives its characters are whole UTF-8 sequences. It is repaired
#' only when the repaired characters are ones real text uses, all its
#' letters are of one script, and the original has more "odd" pairs of
#' adjacent characters than the repair: a letter against a symbol
#' (`"Ã©"`), a small letter followed by a capital, letters of two
#' scripts, a closing quote before a letter. A candidate with no more odd
#' pairs than its repair (Portuguese `"IRMÃ”"`, Ukrainian capitals
#' read as `WINDOWS-1251`) is repaired only on a line that also holds a
#' clear case of the same charset. So is a reading that starts inside a
#' clean word, one ideograph or Hangul syllable read from a few letters
#' alone (an alphabet line), and a lost byte that left no trace. A repair
#' must be as plausible as the original: no combining mark its base letter's
#' alphabet does not use. Clean text, plain ASCII and text that merely looks
#' unusual are returned unchanged, as the same strings. Mojibake written on
#' purpose, as in a page that shows what the fault looks like
#' (`"this is a t\u00c3\u00a9st"`), cannot be told from the fault itself
#' and is repaired.
#'
#' Time and memory grow in proportion to the length of a value (one line
#' of several megabytes, such as minified HTML, included), and a long call
#' answers Ctrl-C and [setTimeLimit()] within a fraction of a second.
#'
#' @param x A character vector, or a data frame whose character columns,
#'   factor levels and column names are repaired (other columns are left as
#'   they are).
#' @param threads How many threads repair at once: a whole number from 1
#'   (see [detectEncoding()]); the answers are the same for any number. The
#'   values are shared out among the threads, so one long value is repaired
#'   on one thread.
#' @return `x` with each value repaired where it holds mojibake and
#'   unchanged where it does not; names, `NA`, dimensions and other
#'   attributes are kept. Repaired values are UTF-8 strings, marked
#'   `"UTF-8"` where they are not plain ASCII. Strings marked `"latin1"` are
#'   translated to UTF-8 first. Values that are not valid UTF-8 (bytes of
#'   some other charset) are left as they are, with one warning (class
#'   `lorvane_warning`) for the call that points to [toUTF8()].
#' @seealso [toUTF8()] for bytes of an unknown charset.
#' @examples
#' # UTF-8 text that was read with the wrong charset upstream, and one
#' # clean line (Portuguese "SÃO PAULO"), which is left as it is.
#' dir <- system.file("extdata", package = "Lorvane")
#' broken <- readLines(file.path(dir, "mojibake.utf-8.txt"), encoding = "UTF-8")
#' fixed <- fixMojibake(broken)
#' data.frame(broken, fixed)
#'
#' # Mixed: one line written right, one line through WINDOWS-1252.
#' fixMojibake(paste(fixed[1], broken[1], sep = "\n"))
#'
#' # A data frame: character columns and factor levels.
#' df <- data.frame(id = 1:3, text = broken[1:3], stringsAsFactors = TRUE)
#' fixMojibake(df)$text
#' @family conversion
#' @export
fixMojibake <- function(x, threads = getOption("Lorvane.threads", 1L)) {
  threads <- check_threads(threads)
  # The values of the call, a data frame's columns too, on `threads` threads.
  fix_mojibake_text <- function(x) fix_mojibake_values(x, threads)
  if (is.data.frame(x)) {
    invalid <- 0
    for (j in seq_along(x)) {
      column <- x[[j]]
      if (is.character(column)) {
        fixed <- fix_mojibake_text(column)
        x[[j]] <- fixed$text
        invalid <- invalid + fixed$invalid
      } else if (is.factor(column)) {
        fixed <- fix_mojibake_text(levels(column))
        # Two levels may become one: merge them as levels<- does.
        levels(x[[j]]) <- fixed$text
        invalid <- invalid + fixed$invalid
      }
    }
    # Column names are text too, and went through the same decoding.
    if (length(names(x))) {
      fixed <- fix_mojibake_text(names(x))
      names(x) <- fixed$text
      invalid <- invalid + fixed$invalid
    }
    warn_invalid_utf8(invalid, "`x` has ", call = sys.call())
    return(x)
  }
  if (!is.character(x)) {
    abort("`x` must be a character vector or a data frame, not ",
          describe_type(x), ".")
  }
  fixed <- fix_mojibake_text(x)
  warn_invalid_utf8(fixed$invalid, "`x` has ", call = sys.call())
  fixed$text
}

fix_mojibake_values <- function(x, threads = 1L) {
  answer <- .Call(Lorvane_fixMojibake, x, isTRUE(l10n_info()[["UTF-8"]]), threads)
  list(text = answer[[1]], invalid = answer[[2]])
}

warn_invalid_utf8 <- function(invalid, what, call) {
  if (invalid > 0) {
    warn(what, format(invalid, scientific = FALSE),
         if (invalid == 1) " value that is" else " values that are",
         " not valid UTF-8, left as ", if (invalid == 1) "it is" else "they are",
         ": find the charset of such bytes and convert them with toUTF8().",
         call = call)
  }
}
