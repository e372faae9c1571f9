#' Guess the character encoding of files
#'
#' `detectFileEncoding()` names the charset of each file's content, judging
#' it as [detectRawEncoding()] judges raw bytes: UTF-16 and UTF-32 files are
#' recognised with and without a byte-order mark, binary files get `""`,
#' and the name always reads the bytes judged (the detector's `"UTF-8"` for
#' bytes that are not UTF-8, and an ISO-8859 name for bytes it reads as C1
#' controls, are judged again, as [detectRawEncoding()] says).
#'
#' @section How much of a file is read:
#' By default (`bytes = NULL`) each file is read only as far as decides its
#' answer. The detector names plain ASCII "ASCII" for as long as it lasts,
#' so the leading plain ASCII (no byte of 0x80 or more, NUL, ESC or `"~{"`)
#' is only scanned, at the speed of reading, and the detector judges 64 KB
#' past the first byte that is not plain ASCII: from the start of the file
#' when that byte comes within its first 64 KB (so byte-order marks and the
#' NUL bytes of UTF-16 and UTF-32 are seen where they are), else from the
#' start of that byte's line. A 1 GB file is named in milliseconds, and
#' megabytes of ASCII followed by Russian in KOI8-R are named `"KOI8-R"`.
#' On texts of many languages in many charsets, as files of a few KB and
#' repeated past 256 KB, the answers were those of the whole file (see
#' `vignette("performance", package = "Lorvane")`). A plain ASCII file is read to its end; FIFOs and
#' devices are judged on their first 64 KB.
#'
#' `bytes = Inf` judges every byte of the content, which takes time in
#' proportion to it (from tens of MB per second on text to a few MB per
#' second on single-byte charsets and binary bytes). Where a long run of
#' English comes before the first accented letter, the whole file can be
#' named a Western charset for that English, where the stretch names the
#' charset of the letters. A number judges the first `bytes` bytes only,
#' as in earlier versions: text whose first non-ASCII byte comes after the
#' cut is then named `"ASCII"`.
#'
#' Files compressed with gzip, bzip2 or xz are recognised by their first
#' bytes, as R's [file()] does (whatever `bytes` is), and judged on their
#' decompressed content; gzip members and bzip2 or xz streams written one
#' after another are read as one. A compressed file that is corrupt or cut
#' short gets `NA`.
#'
#' Each file is read by the package's native code (and decompressed with
#' zlib, libbz2 or liblzma) into a buffer outside R's heap, so no part of it
#' becomes an R object. Ctrl-C and time limits are answered between reads
#' and between files. With a number or `Inf`, the detector takes the bytes
#' it judges all at once and keeps a filtered copy of them, so judging
#' takes memory of about twice the bytes judged, during which Ctrl-C must
#' wait for the detector; the default holds at most about 1 MB per file. At
#' most 4 GiB - 1 bytes of a file are judged (see [detectRawEncoding()]),
#' and a file whose bytes cannot be held in memory gets `NA`.
#'
#' FIFOs, devices and sockets have no end that can be known in advance, so
#' they are read only up to a bound (by default, or with a finite `bytes`;
#' with `bytes = Inf` they get `NA`), and opened so that they cannot block the session: a FIFO without
#' a writer reads as empty, and one whose writer is slow is waited for with
#' Ctrl-C answered.
#'
#' In an interactive session, calls with more than a few seconds of work
#' show a progress bar when the 'cli' package is installed.
#'
#' @param path A character vector of file names; `~` is expanded.
#' @param bytes How much of each file (after decompression) to judge:
#'   `NULL` (the default) for the stretch that decides the answer (see
#'   "How much of a file is read"), `Inf` for the whole file, or a single
#'   positive number for the first `bytes` bytes.
#' @param threads How many files are read and judged at once, each by a
#'   thread of its own (see [detectEncoding()]); the answers are the same
#'   for any number.
#' @return A character vector with one charset name per path, keeping the
#'   names of `path`. An empty file gives `""`. A path that cannot be read
#'   (missing, a directory, no permission, corrupt compressed data, more
#'   than memory holds) gives `NA`, and the call ends with one warning
#'   (class `lorvane_warning`) that says how many and shows the first
#'   three. Every one is kept as `attr(result, "problems")`, a data frame
#'   with a row per such path: `index` (its position in `path`, from 1),
#'   `path` and `reason`; the attribute is absent when every path was read.
#' @seealso [detectRawEncoding()], [detectEncoding()]; [iconv()],
#'   `readLines(file(path, encoding = ))` and readr's `locale(encoding = )`
#'   read the files once their charset is known.
#' @examples
#' dir <- system.file("extdata", package = "Lorvane")
#' paths <- file.path(dir, c("russian.koi8-r.txt", "japanese.shift_jis.txt",
#'                           "german.utf-8.txt", "english.ascii.txt"))
#' detectFileEncoding(paths)
#'
#' # A UTF-16 file without a byte-order mark, a compressed copy of a KOI8-R
#' # one, and a file that is not there.
#' text <- readLines(paths[3], encoding = "UTF-8", warn = FALSE)
#' utf16 <- tempfile(fileext = ".txt")
#' writeBin(iconv(text, "UTF-8", "UTF-16LE", toRaw = TRUE)[[1]], utf16)
#' gz <- tempfile(fileext = ".txt.gz")
#' con <- gzfile(gz, "wb")
#' writeBin(readBin(paths[1], "raw", file.size(paths[1])), con)
#' close(con)
#' detectFileEncoding(c(utf16 = utf16, gz = gz, missing = "no-such-file.txt"))
#'
#' # The name is one R's connections take.
#' con <- file(utf16, encoding = detectFileEncoding(utf16))
#' readLines(con, warn = FALSE)
#' close(con)
#' @family detection
#' @export
detectFileEncoding <- function(path, bytes = NULL,
                               threads = getOption("Lorvane.threads", 1L)) {
  threads <- check_threads(threads)
  if (!is.character(path)) {
    abort("`path` must be a character vector of file names, not ",
          describe_type(path), ".")
  }
  bytes <- check_bytes(bytes, null = TRUE)
  out <- in_batches(path, "Judging files", threads, function(files) {
    .Call(Lorvane_detectFileEncoding, files, bytes, threads)
  })
  problems <- warn_unreadable(path, attr(out, "problems"))
  attributes(out) <- NULL
  names(out) <- names(path)
  attr(out, "problems") <- problems
  out
}

# f(paths) for all paths at once, or, in an interactive session with cli
# installed, a few at a time (16 per thread) with a progress bar between. Each result
# carries the attribute "problems", combined here.
in_batches <- function(paths, label, threads, f) {
  if (length(paths) < 2L || !show_progress()) return(f(unname(paths)))
  batches <- split(seq_along(paths), ceiling(seq_along(paths) / (16 * threads)))
  # The bar is named by its id wherever it moves: cli's "current bar" is
  # the one of the calling frame, which lapply()'s function is not.
  bar <- cli::cli_progress_bar(label, total = length(paths), clear = TRUE)
  on.exit(cli::cli_progress_done(id = bar))
  results <- lapply(batches, function(at) {
    out <- f(unname(paths[at]))
    cli::cli_progress_update(length(at), id = bar)
    out
  })
  problems <- unlist(lapply(results, attr, "problems"), use.names = FALSE)
  out <- unlist(results, use.names = FALSE)
  attr(out, "problems") <- problems
  out
}

# One warning for the paths that got NA: how many, the first few and why.
# Returns them all as a data frame (NULL for none).
warn_unreadable <- function(path, problems, call = sys.call(-1)) {
  bad <- which(!is.na(problems))
  if (!length(bad)) return(NULL)
  first <- utils_head(bad, 3L)
  shown <- paste0(shown_path(path[first]), " (", problems[first], ")")
  warn_problems(listed(length(bad), "file could not be read and got NA",
                       "files could not be read and got NA", shown), call)
  problems_frame(index = bad, path = unname(path[bad]), reason = problems[bad])
}
