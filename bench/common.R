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
              file.path("src", c("plain_ascii.h", "prefetch.h"))), dir)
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
