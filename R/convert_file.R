#' Convert files of any size to UTF-8
#'
#' `toUTF8File()` converts each file in `path` to UTF-8 and writes it to
#' the file of the same position in `output`, a piece at a time, so that
#' files of any size (gzip, bzip2 and xz ones too) need only a few megabytes
#' of memory. It decodes as [toUTF8()] does, with the converter that reads
#' text in the file's charset as its writer meant it, so it chains safely
#' into R's readers: `read.csv(toUTF8File(f, tempfile()))`.
#'
#' @section Which charset:
#' With `from = NULL`, each file's charset is judged from the stretch of its
#' content that decides it, read as [detectFileEncoding()] reads it by
#' default: the leading plain ASCII is only scanned, and `bytes` bytes past
#' the first byte that the ASCII answer cannot hold are judged (from the
#' start of the file when that byte comes within its first `bytes` bytes,
#' else from the start of its line). A file whose first accented letter is
#' on line 200,000 is not named ASCII (it is then read a second time to be
#' converted), and with the default `bytes` the charset is the one
#' `detectFileEncoding(path)` names, with two exceptions. A stretch that is
#' valid UTF-8 makes the file UTF-8. And most single-byte text is named
#' without the detector, by the letter model that weighs short values
#' ([toUTF8()]): when one single-byte charset reads every byte of the
#' stretch's accented words with no odd spot, as text of some language, and
#' far more plausibly than every other, it is taken (of charsets that read
#' them alike, the one the detector names such text). The detector, which
#' reads every byte with some hundred probers, is asked whenever that is in
#' doubt: a close second reading, an odd spot, NUL, escapes or other
#' controls, and bytes that may be CJK text that no reading makes long,
#' clean text of. The detector's name is then weighed in turn: a
#' single-byte charset whose reading of the words it reads differently from
#' the best reading is clearly worse (capitals, boxes or symbols inside
#' words where the other reads letters, or far less plausible letters over
#' many words) gives way to the best; KOI8-U, which the detector never
#' names, is weighed there. On 236 files of few accented letters in 23
#' languages (`bench/few-accents.R`) 220 are then right, 191 with the
#' detector's name. On the package's texts in 37 charsets (1,588 files of up
#' to 8 KB) and 5,000 small files in 17 (`bench/small-files.gate.R`), no
#' file that the detector names right is named wrong this way, and 19 that
#' it names wrong (MAC-CENTRALEUROPE text) are named right; a Western file
#' may be named WINDOWS-1252 where the detector says ISO-8859-1 or
#' ISO-8859-15, with the same text. `detectFileEncoding()` always names what
#' the detector names. A byte-order mark at the start is dropped. A
#' `from` given is used as given, mapped to converters as [toUTF8()] maps
#' it.
#'
#' @section Nothing is lost:
#' Each output is written to a temporary file in the output's folder and
#' renamed into place only when the whole file converted; after a failure,
#' Ctrl-C, an error, or SIGTERM (what `timeout` and service managers send)
#' no partial output is left, and an existing `output` keeps its content.
#' An `output` that exists already (a symbolic link counts, even one whose
#' target is gone), or that is the same file as its `path`, is refused
#' unless `overwrite = TRUE` (which replaces it, keeping its permissions).
#' Without `overwrite`, a file that appears at `output` while its input is
#' converted is not replaced either: the last step puts the output in place
#' only if nothing is there by then (on Linux with `renameat2()`, else by a
#' hard link), so that element gets `NA` with a reason naming the output,
#' the file found stays as it was and the temporary file is removed.
#'
#' A new output gets the permission bits of its input, under the umask, as
#' `cp` gives them: a private input (mode 0600) gives a private output.
#' Writing past the file size limit (`ulimit -f`) fails that file with
#' "File too large" instead of ending the R session.
#'
#' @section Durability:
#' An output found in place once the call has returned is on disk: it
#' survives a crash or a power cut whole. Outputs are written in batches
#' (256 files, or 64 MB, at most): each is written and closed under its
#' temporary name, then the file systems of the batch are synced at once
#' (on Linux one `syncfs()` each, else an `fsync()` of each file), the
#' outputs renamed into place, and the file systems synced again for the
#' names. On many small files this costs a fraction of one `fsync()` per
#' file (measured on ext4: 5,000 files of a few KB took about 4 s with one
#' `fsync()` each, about 1 s with the batches).
#' `syncfs()` writes out everything waiting on that file system, so while
#' another process writes much to it, a batch may wait for that too. A
#' crash during the call leaves each output either whole in place or not
#' there (an existing one as it was); with Ctrl-C or an error, the files of
#' the batch not yet in place are removed, and the others stay.
#'
#' Only a process killed outright (`kill -9`, or the machine stopping) can
#' leave a temporary file behind. It is hidden beside the output and named
#' `.NAME.lorvane-tmp-XXXXXX` (`NAME` the output's file name, shortened if
#' the whole would be too long; six random characters at the end). Find
#' such files with `list.files(dir, "lorvane-tmp-", all.files = TRUE)`, or
#' `find dir -name '.*.lorvane-tmp-*'` in a shell, and remove them once no
#' conversion is running.
#'
#' With `sub = NA`, a file holding a byte that is invalid in its charset is
#' not converted: its element of the result is `NA`, nothing is written for
#' it, and the other files go on. The call then ends with one warning (class
#' `lorvane_warning`) that says how many files and shows the first three
#' with the byte offset (from 0, in the decompressed content) and line of
#' the first invalid byte; the result's attribute `"problems"` holds them
#' all. With a `sub`, invalid bytes are replaced as in [toUTF8()] and
#' counted per file. Paths that cannot be read, and outputs that cannot be
#' written (the warning then names the output), get `NA` and the same
#' warning. Files are read as [detectFileEncoding()] reads them; FIFOs and
#' devices are read to their end.
#'
#' In an interactive session with the 'cli' package installed, a progress
#' bar shows once the call has run for two seconds (cli's `show_after`):
#' over the files when they are many and small (under 1 MB on average),
#' else over the bytes read. Ctrl-C is answered within a fraction of a
#' second, on one thread as on several, however small the files.
#'
#' @param path A character vector of file names to read; `~` is expanded.
#' @param output A character vector of file names to write, as long as
#'   `path`.
#' @param from `NULL` to judge each file's charset, or charset names, one
#'   for all files or one per file.
#' @param sub As in [toUTF8()]: `NA`, `"byte"` or a replacement string for
#'   invalid bytes.
#' @param bytes How many bytes of content past the leading plain ASCII the
#'   charset is judged from (64 KB by default, as [detectFileEncoding()]).
#' @param overwrite Whether an existing `output` may be replaced.
#' @param threads How many threads convert files at once (each file is
#'   converted by one thread); see [detectEncoding()].
#' @return `output`, invisibly, with `NA` for the files not converted, and
#'   the charset each file was converted from as attribute `"from"`. When a
#'   file was not converted, had invalid bytes replaced or lost a UTF-16 or
#'   UTF-32 character cut off at its end, attribute `"problems"` is a data
#'   frame with a row per such file: `index` (its position, from 1), `path`,
#'   `output`, `reason` (`"invalid in KOI8-R"`, `"No such file or
#'   directory"`, `"cannot create a file in the output's folder: ..."`,
#'   `"12 invalid bytes replaced"`, ...), and `offset` and `line` of the
#'   first invalid byte where that is why (else `NA`).
#' @family conversion
#' @seealso [detectFileEncoding()] to only name the charset; [toUTF8()] for
#'   text already in R.
#' @examples
#' dir <- system.file("extdata", package = "Lorvane")
#' files <- file.path(dir, c("russian.koi8-r.txt", "japanese.shift_jis.txt"))
#' out <- toUTF8File(files, c(tempfile(), tempfile()))
#' attr(out, "from")
#' readLines(out[1], encoding = "UTF-8", warn = FALSE)
#'
#' # A CSV export in WINDOWS-1251, read after conversion.
#' csv <- file.path(dir, "cities.windows-1251.csv")
#' read.csv(toUTF8File(csv, tempfile(fileext = ".csv")), encoding = "UTF-8")
#' @export
toUTF8File <- function(path, output, from = NULL, sub = NA, bytes = 65536,
                       overwrite = FALSE, threads = getOption("Lorvane.threads", 1L)) {
  threads <- check_threads(threads)
  if (!is.character(path)) {
    abort("`path` must be a character vector of file names, not ",
          describe_type(path), ".")
  }
  if (!is.character(output) || length(output) != length(path) || anyNA(output)) {
    abort("`output` must be a character vector of file names as long as ",
          "`path` (", length(path), "), without NA, not ", describe_type(output),
          " of length ", length(output), ".")
  }
  check_from(from, length(path), "file", empty = FALSE)
  sub <- check_sub(sub)
  bytes <- check_bytes(bytes)
  if (!(isTRUE(overwrite) || isFALSE(overwrite))) {
    abort("`overwrite` must be TRUE or FALSE, not ", describe_type(overwrite), ".")
  }
  targets <- normalizePath(path.expand(output), mustWork = FALSE)
  if (anyDuplicated(targets)) {
    abort("`output` names the same file twice: ",
          encodeString(output[duplicated(targets)][1], quote = "'"), ".")
  }
  if (!overwrite) {
    # A symbolic link counts even when what it points to is gone.
    link <- Sys.readlink(path.expand(output))
    taken <- file.exists(output) | (!is.na(link) & nzchar(link)) |
      (!is.na(path) & normalizePath(path.expand(path), mustWork = FALSE) == targets)
    if (any(taken)) {
      shown <- encodeString(output[taken], quote = "'")
      abort("`output` exists already (set `overwrite = TRUE` to replace it): ",
            paste(utils_head(shown, 5L), collapse = ", "),
            if (length(shown) > 5L) paste(" and", length(shown) - 5L, "more"), ".")
    }
  }
  result <- convert_files(path, output, from, sub, floor(bytes), threads = threads,
                          overwrite = overwrite)
  problems <- warn_file_conversions(path, output, result)
  out <- output
  out[!is.na(result[[2]])] <- NA_character_
  attr(out, "from") <- result[[1]]
  attr(out, "problems") <- problems
  invisible(out)
}

# The native conversion of each file, with a progress bar where one is
# wanted; `pieces` are the sizes of the pieces converted at a time, taken in
# turn (the tests cut files at every size).
convert_files <- function(path, output, from, sub, bytes, pieces = 2^20,
                          threads = 1L, overwrite = FALSE) {
  with_progress(path, function(progress) {
    .Call(Lorvane_toUTF8File, path, output, from, sub, bytes,
          as.double(pieces), progress, threads, overwrite)
  })
}

# The charset toUTF8File()'s quick judgement names for the bytes of a raw
# vector (neither plain ASCII nor valid UTF-8), or NA where the detector is
# left to judge them: the tests see which path a file takes.
#' @useDynLib Lorvane Lorvane_quickJudge
#' @noRd
quick_judge <- function(bytes) .Call(Lorvane_quickJudge, bytes)

utils_head <- function(x, n) x[seq_len(min(n, length(x)))]

# f(progress) with progress NULL, or a function(files, bytes) that moves a
# cli progress bar, in an interactive session with cli installed. The bar
# counts files when they are many and small, else the bytes read; cli shows
# it once the call has run for two seconds (its `show_after`), whatever the
# sizes.
with_progress <- function(path, f) {
  if (!show_progress()) {
    return(f(NULL))
  }
  sizes <- suppressWarnings(file.size(path))
  total <- sum(sizes, na.rm = TRUE)
  by_files <- length(path) > 1L && total / length(path) < 2^20
  if (by_files) {
    bar <- cli::cli_progress_bar("Converting to UTF-8", total = length(path), clear = TRUE)
    on.exit(cli::cli_progress_done(id = bar))
    return(f(function(files, bytes) {
      cli::cli_progress_update(set = min(length(path), files), id = bar)
    }))
  }
  bar <- cli::cli_progress_bar("Converting to UTF-8", total = total, clear = TRUE)
  on.exit(cli::cli_progress_done(id = bar))
  f(function(files, bytes) cli::cli_progress_update(set = min(total, bytes), id = bar))
}

# One warning for the files not converted, and those with bytes replaced or
# a cut-off character dropped: how many, and the first few. Returns them
# all as a data frame (NULL for none), a row per file.
warn_file_conversions <- function(path, output, result, call = sys.call(-1)) {
  problems <- result[[2]]
  offsets <- result[[3]]
  lines <- result[[4]]
  replaced <- result[[5]]
  dropped <- result[[6]]
  number <- function(x) format(x, scientific = FALSE, trim = TRUE, big.mark = ",")
  reasons <- problems
  changed <- which(is.na(problems) & replaced > 0)
  reasons[changed] <- paste(number(replaced[changed]),
                            ifelse(replaced[changed] == 1, "invalid byte", "invalid bytes"),
                            "replaced")
  cut <- which(is.na(problems) & dropped)
  reasons[cut] <- ifelse(is.na(reasons[cut]), dropped_end_reason,
                         paste0(reasons[cut], "; ", dropped_end_reason))
  notes <- character()
  failed <- which(!is.na(problems))
  if (length(failed)) {
    first <- utils_head(failed, 3L)
    where <- ifelse(is.na(offsets[first]), "",
                    paste0(" at byte ", number(offsets[first]),
                           " (line ", number(lines[first]), ")"))
    # A failure to write names the output, the others the file read.
    about_output <- grepl("the output", problems[first], fixed = TRUE)
    named <- ifelse(about_output, paste("output", shown_path(output[first])),
                    shown_path(path[first]))
    notes <- listed(length(failed), "file was not converted and got NA",
                    "files were not converted and got NA",
                    paste0(named, ": ", problems[first], where))
  }
  if (length(changed)) {
    first <- utils_head(changed, 3L)
    notes <- c(notes, listed(length(changed), "file had invalid bytes replaced",
                             "files had invalid bytes replaced",
                             paste0(shown_path(path[first]), ": ", number(replaced[first]),
                                    ifelse(replaced[first] == 1, " byte", " bytes"))))
  }
  if (length(cut)) {
    notes <- c(notes, listed(length(cut), "file ends in a UTF-16 or UTF-32 character cut off, which was dropped",
                             "files end in a UTF-16 or UTF-32 character cut off, which was dropped",
                             shown_path(path[utils_head(cut, 3L)])))
  }
  warn_problems(notes, call)
  rows <- sort(unique(c(failed, changed, cut)))
  problems_frame(index = rows, path = unname(path[rows]), output = unname(output[rows]),
                 reason = reasons[rows], offset = offsets[rows], line = lines[rows])
}
