#' Guess the character encoding of files
#'
#' `detectFileEncoding()` names the charset of each file's content, judging
#' the first `bytes` bytes of it exactly as [detectRawEncoding()] judges raw
#' bytes: UTF-16 and UTF-32 files are recognised with and without a
#' byte-order mark, and binary files get `""`.
#'
#' Files compressed with gzip, bzip2 or xz are recognised by their content,
#' as R's [file()] does, and judged on their decompressed bytes.
#'
#' A plain file is read into a buffer outside R's heap, so no part of it
#' becomes an R object; a compressed one is decompressed by R a megabyte at
#' a time into that buffer. Ctrl-C is answered between reads and between
#' files. The detector needs the bytes it judges
#' all at once and keeps a filtered copy of them, so judging a whole file
#' takes memory of about twice the bytes judged, and time in proportion to
#' them: from tens of MB per second on text to about 2.5 MB per second on
#' random binary bytes, during which Ctrl-C must wait for the detector.
#' `bytes` bounds both. The risk of a bound: text whose first non-ASCII byte
#' comes after the cut is named `"ASCII"`, since the detector saw only
#' ASCII.
#'
#' In an interactive session, calls with more than a few seconds of work
#' show a progress bar when the 'cli' package is installed.
#'
#' @param path A character vector of file names; `~` is expanded.
#' @param bytes How many bytes of each file (after decompression) to judge:
#'   a single positive number, `Inf` (the default) for the whole file.
#' @return A character vector with one charset name per path, keeping the
#'   names of `path`. An empty file gives `""`. A path that cannot be read
#'   (missing, a directory, no permission) gives `NA`, and the call ends
#'   with one warning (class `lorvane_warning`) that lists those paths.
#' @seealso [detectRawEncoding()], [detectEncoding()]; [iconv()],
#'   `readLines(file(path, encoding = ))` and readr's `locale(encoding = )`
#'   read the files once their charset is known.
#' @examples
#' dir <- system.file("extdata", package = "Lorvane")
#' paths <- file.path(dir, c("russian.koi8-r.txt", "japanese.shift_jis.txt",
#'                           "german.utf-8.txt", "english.ascii.txt"))
#' detectFileEncoding(paths)
#'
#' # A UTF-16 file without a byte-order mark, and a compressed copy of one.
#' text <- readLines(paths[3], encoding = "UTF-8")
#' utf16 <- tempfile(fileext = ".txt")
#' writeBin(iconv(text, "UTF-8", "UTF-16LE", toRaw = TRUE)[[1]], utf16)
#' gz <- tempfile(fileext = ".txt.gz")
#' con <- gzfile(gz, "wb")
#' writeBin(readBin(paths[1], "raw", file.size(paths[1])), con)
#' close(con)
#' detectFileEncoding(c(utf16 = utf16, gz = gz, missing = tempfile()))
#' readLines(file(utf16, encoding = detectFileEncoding(utf16)), warn = FALSE)
#' @export
detectFileEncoding <- function(path, bytes = Inf) {
  if (!is.character(path)) {
    abort("`path` must be a character vector of file names, not ",
          describe_type(path), ".")
  }
  if (!is.numeric(bytes) || length(bytes) != 1L || is.na(bytes) ||
      bytes < 1) {
    abort("`bytes` must be a single number of at least 1 (or Inf), not ",
          if (is.numeric(bytes) && length(bytes) == 1L) format(bytes)
          else describe_type(bytes), ".")
  }
  limit <- if (is.finite(bytes)) floor(bytes) else Inf
  files <- path.expand(path)
  out <- rep(NA_character_, length(files))
  names(out) <- names(path)

  progress <- interactive() && length(files) > 0L &&
    requireNamespace("cli", quietly = TRUE)
  if (progress) {
    cli::cli_progress_bar("Judging files", total = length(files),
                          clear = TRUE)
  }
  for (i in seq_along(files)) {
    out[i] <- judge_file(files[i], limit)
    if (progress) cli::cli_progress_update()
  }
  if (progress) cli::cli_progress_done()

  unreadable <- is.na(out)
  if (any(unreadable)) {
    shown <- encodeString(path[unreadable], quote = "'")
    warn(sum(unreadable), if (sum(unreadable) == 1L) " file" else " files",
         " could not be read and got NA: ", paste(shown, collapse = ", "))
  }
  out
}

# The charset of one file's first `limit` bytes, or NA when the file cannot
# be read. The native code reads a plain file itself, into a buffer of its
# own. A gzip, bzip2 or xz file (recognised by content) is decompressed by
# R's gzfile() instead, and its bytes go to a native buffer a chunk at a
# time, so the file as a whole is never an R object.
judge_file <- function(file, limit) {
  if (is.na(file) || dir.exists(file)) return(NA_character_)
  answer <- .Call(Lorvane_detectPlainFileEncoding, file, limit,
                  min(file.size(file), limit))
  if (!is.null(answer)) return(answer)
  con <- suppressWarnings(tryCatch(gzfile(file, "rb"), error = function(e) NULL))
  if (is.null(con)) return(NA_character_)
  on.exit(close(con))
  buffer <- .Call(Lorvane_newBuffer)
  read <- 0
  while (read < limit) {
    chunk <- readBin(con, "raw", min(compressed_chunk_bytes, limit - read))
    if (!length(chunk)) break
    .Call(Lorvane_appendBuffer, buffer, chunk)
    read <- read + length(chunk)
  }
  .Call(Lorvane_judgeBuffer, buffer)
}

# Decompressed bytes read at a time: the most of a compressed file that is
# an R object at once.
compressed_chunk_bytes <- 2^20
