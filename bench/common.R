# Shared by the benchmark scripts: the compiled plain loop, floor loops and
# heap helper, an interleaved timer, and generators of text in the charsets
# of the sample texts shipped with Lorvane. Sourced from the package root.

# ---- the plain loop (and the floors and a heap helper), compiled here -----
# The plain loop is the one the differential tests compare with. Returns the
# path of the shared library, already loaded.
build_native <- function(sources = "bench") {
  dir <- tempfile("bench-native-")
  dir.create(dir)
  file.copy(c(file.path("tests", "testthat", "native", "plain_loop.cpp"),
              file.path(sources, c("heap.cpp", "scan_only.cpp")),
              file.path("src", c("plain_ascii.h", "r_prefetch.h", "r_api.h"))), dir)
  flags <- function(what) {
    paste(system2("pkg-config", c(what, "uchardet"), stdout = TRUE),
          collapse = " ")
  }
  owd <- setwd(dir)
  on.exit(setwd(owd))
  status <- system2(file.path(R.home("bin"), "R"),
                    c("CMD", "SHLIB", "-o", "bench_native.so",
                      "plain_loop.cpp", "heap.cpp", "scan_only.cpp"),
                    env = c(paste0("PKG_CPPFLAGS='", flags("--cflags"), "'"),
                            paste0("PKG_LIBS='", flags("--libs"), "'")),
                    stdout = FALSE, stderr = FALSE)
  if (status != 0) stop("could not compile the benchmark's native code")
  lib <- file.path(dir, "bench_native.so")
  dyn.load(lib)
  lib
}
plain_loop <- function(x) .Call("plain_loop", x)
store_only <- function(x) .Call("store_only", x)
scan_only <- function(x) .Call("scan_only", x)

# Times each contender `rounds` times, interleaved so that a slow spell of
# the machine hits all of them alike; returns the median seconds per call.
# Each timing repeats the call `reps` times, so that it lasts well past the
# clock's resolution and the noise of one call.
time_interleaved <- function(fns, x, rounds, reps = 1) {
  times <- matrix(NA_real_, rounds, length(fns), dimnames = list(NULL, names(fns)))
  for (r in seq_len(rounds)) {
    for (j in sample(seq_along(fns))) {
      start <- hires_time()
      for (k in seq_len(reps)) fns[[j]](x)
      times[r, j] <- (hires_time() - start) / reps
    }
  }
  apply(times, 2, median)
}

extdata <- system.file("extdata", package = "Lorvane")
samples <- read.csv(file.path(extdata, "samples.csv"), stringsAsFactors = FALSE)
english <- samples[samples$charset == "ASCII", ]
english_words <- strsplit(readChar(file.path(extdata, english$file[1]),
                                   file.size(file.path(extdata, english$file[1]))),
                          "[[:space:]]+")[[1]]
samples <- samples[samples$charset != "ASCII", ]
samples$utf8 <- vapply(seq_len(nrow(samples)), function(k) {
  path <- file.path(extdata, samples$file[k])
  iconv(readChar(path, file.size(path), useBytes = TRUE),
        samples$charset[k], "UTF-8")
}, character(1))
# Languages written without spaces are cut into characters, the others into
# words.
no_spaces <- c("japanese", "chinese_simplified", "chinese_traditional", "thai")
samples$tokens <- lapply(seq_len(nrow(samples)), function(k) {
  if (samples$language[k] %in% no_spaces) {
    strsplit(gsub("[[:space:]]", "", samples$utf8[k]), "")[[1]]
  } else {
    strsplit(samples$utf8[k], "[[:space:]]+")[[1]]
  }
})

samples$token_bytes <- lapply(seq_len(nrow(samples)), function(k) {
  nchar(iconv(samples$tokens[[k]], "UTF-8", samples$charset[k]), "bytes")
})

# A run of random tokens of one sample, in that sample's charset, of about
# `bytes` bytes.
random_text <- function(bytes) {
  k <- sample(nrow(samples), 1)
  spaced <- !(samples$language[k] %in% no_spaces)
  picked <- integer()
  size <- 0
  while (size < bytes) {
    j <- sample(length(samples$tokens[[k]]), 1)
    picked <- c(picked, j)
    size <- size + samples$token_bytes[[k]][j] + spaced
  }
  iconv(paste(samples$tokens[[k]][picked], collapse = if (spaced) " " else ""),
        "UTF-8", samples$charset[k])
}

distinct <- function(n, make) {
  x <- character()
  while (length(x) < n) {
    x <- unique(c(x, vapply(seq_len(n - length(x)), function(i) make(),
                            character(1))))
  }
  x
}

# A plain ASCII sentence of about `bytes` bytes, of words from the English
# sample text.
ascii_sentence <- function(bytes) {
  words <- sample(english_words, ceiling(bytes / 4), replace = TRUE)
  substr(paste(words, collapse = " "), 1, bytes)
}

# The same kind of text as random_text(), drawn all at once: fast enough for
# thousands of documents of tens of kilobytes.
random_document <- function(bytes) {
  k <- sample(nrow(samples), 1)
  spaced <- !(samples$language[k] %in% no_spaces)
  sizes <- samples$token_bytes[[k]] + spaced
  n <- ceiling(bytes / mean(sizes) * 1.2) + 10
  repeat {
    picked <- sample(length(sizes), n, replace = TRUE)
    last <- match(TRUE, cumsum(sizes[picked]) >= bytes)
    if (!is.na(last)) break
    n <- 2 * n
  }
  iconv(paste(samples$tokens[[k]][picked[seq_len(last)]],
              collapse = if (spaced) " " else ""),
        "UTF-8", samples$charset[k])
}

# Median seconds per call of each contender over `rounds` interleaved
# rounds, each timing repeating the call until it lasts `min_seconds`, as
# estimated from `per_call` (the seconds of one call of each, or, when not
# given, of one first call made here, which also warms up).
time_repeated <- function(fns, x, rounds, min_seconds = 0.25, per_call = NULL) {
  if (is.null(per_call)) per_call <- time_interleaved(fns, x, 1)
  reps <- pmax(1, ceiling(min_seconds / per_call))
  repeated <- lapply(seq_along(fns), function(k) {
    f <- fns[[k]]
    r <- reps[[k]]
    function(x) for (i in seq_len(r)) f(x)
  })
  names(repeated) <- names(fns)
  time_interleaved(repeated, x, rounds) / reps
}

machine_description <- function() {
  cpu <- grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)
  cpu <- if (length(cpu)) sub(".*: ", "", cpu[1]) else R.version$platform
  sprintf("%s, %d cores; %s; uchardet %s; %s", cpu, parallel::detectCores(),
          R.version.string,
          system2("pkg-config", c("--modversion", "uchardet"), stdout = TRUE),
          format(Sys.Date()))
}

# ---- peers -------------------------------------------------------------------
# A Python 3 that imports chardet or charset_normalizer (Debian's packages
# go with /usr/bin/python3, which may not be the first python3 on the PATH),
# and the versions of the two that it has. NULL when there is none.
find_python <- function() {
  candidates <- unique(c("/usr/bin/python3", Sys.which(c("python3", "python"))))
  candidates <- candidates[nzchar(candidates) & file.exists(candidates)]
  for (python in candidates) {
    out <- suppressWarnings(tryCatch(
      system2(python, c(file.path("bench", "peers.py"), "versions"),
              stdout = TRUE, stderr = FALSE),
      error = function(e) character()))
    if (length(out)) {
      parts <- strsplit(out, " ")
      versions <- setNames(vapply(parts, `[`, "", 2), vapply(parts, `[`, "", 1))
      return(list(path = python, versions = versions))
    }
  }
  NULL
}

# The peers that are here: whether stringi and readr are, the Python with
# its tools, and a note for each that is not, saying that its `part` (of
# the report's tables) is left out.
find_peers <- function(part) {
  python <- find_python()
  found <- list(stringi = requireNamespace("stringi", quietly = TRUE),
                readr = requireNamespace("readr", quietly = TRUE),
                python = python,
                python_tools = if (is.null(python)) character() else names(python$versions))
  missing <- c(if (!found$stringi) "stringi is not installed",
               if (!found$readr) "readr is not installed",
               sprintf("No Python 3 here imports %s",
                       setdiff(c("chardet", "charset_normalizer"), found$python_tools)))
  found$notes <- if (length(missing)) sprintf("%s: its %s left out.", missing, part) else character()
  found
}

# x converted to UTF-8 by stringi from the charset `from` names for each
# element (stri_encode() takes one `from` per call). Some names ICU's
# detector gives (IBM420_ltr, for one) have no converter in stringi's ICU:
# those elements, like those without a name, stay NA.
stringi_from <- function(x, from) {
  out <- rep(NA_character_, length(x))
  for (charset in unique(from[!is.na(from)])) {
    at <- which(from == charset)
    out[at] <- tryCatch(suppressWarnings(stringi::stri_encode(x[at], charset, "UTF-8")),
                        error = function(e) NA_character_)
  }
  out
}

# Values (strings or raw vectors) as the records bench/peers.py reads.
write_records <- function(values, path) {
  raws <- lapply(values, function(v) if (is.raw(v)) v else charToRaw(v))
  lengths <- writeBin(lengths(raws), raw(), size = 4, endian = "little")
  at <- matrix(seq_along(lengths), 4)
  con <- file(path, "wb")
  on.exit(close(con))
  writeBin(unlist(lapply(seq_along(raws), function(k) c(lengths[at[, k]], raws[[k]])),
                  use.names = FALSE), con)
  invisible(path)
}

# What bench/peers.py convert wrote: the name each value was given and its
# text in UTF-8 (NA where it was not decoded).
read_converted <- function(path) {
  bytes <- readBin(path, "raw", file.size(path))
  count <- function(at) {
    sum(as.integer(bytes[at:(at + 3)]) * c(1, 256, 65536, 16777216))
  }
  at <- 1
  k <- 0
  out_names <- vector("list", 1024)
  out_text <- vector("list", 1024)
  while (at <= length(bytes)) {
    k <- k + 1
    if (k > length(out_names)) {
      length(out_names) <- length(out_text) <- 2 * length(out_names)
    }
    ok <- bytes[at] == as.raw(1)
    n <- count(at + 1)
    out_names[[k]] <- if (n) rawToChar(bytes[(at + 5):(at + 4 + n)]) else ""
    at <- at + 5 + n
    n <- count(at)
    t <- if (n) tryCatch(rawToChar(bytes[(at + 4):(at + 3 + n)]),
                         error = function(e) NA_character_) else ""
    Encoding(t) <- "UTF-8"
    out_text[[k]] <- if (ok) t else NA_character_
    at <- at + 4 + n
  }
  list(name = unlist(out_names[seq_len(k)]), text = unlist(out_text[seq_len(k)]))
}

# Writes `lines` between the two markers of README.md when both are there
# (the README's owner puts them); otherwise leaves it alone. Returns whether
# it wrote.
insert_into_readme <- function(lines, what, readme = "README.md") {
  start <- sprintf("<!-- %s table start -->", what)
  end <- sprintf("<!-- %s table end -->", what)
  if (!file.exists(readme)) return(FALSE)
  text <- readLines(readme, encoding = "UTF-8", warn = FALSE)
  from <- match(start, trimws(text))
  to <- match(end, trimws(text))
  if (is.na(from) || is.na(to) || to <= from) return(FALSE)
  text <- c(text[seq_len(from)], "", lines, "", text[to:length(text)])
  writeLines(enc2utf8(text), readme, useBytes = TRUE)
  TRUE
}
