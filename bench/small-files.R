# Benchmarks toUTF8File() on many small files (a few KB each, in the
# charsets of the sample texts shipped with Lorvane) against the plain base
# R loop a user writes when told the charset: readBin() + iconv() +
# writeBin() per file. Both run in this process, rounds interleaved, on one
# thread; toUTF8File() with `from =` given and with its own judgement.
# Then the interrupt latency: Ctrl-C sent to a child R process converting
# 20,000 small files on one thread, and how long until the call ended.
#
#   Rscript bench/small-files.R          # from the package root
#   LORVANE_BENCH_FILES=2000 Rscript bench/small-files.R
#
# The outputs are synced in batches (see ?toUTF8File, "Durability"); the
# plain loop syncs nothing, so the ratio includes what durability costs.
# Judging, most single-byte files are named by the quick judgement without
# the detector (see ?toUTF8File, "Which charset"); the table says how many.
#
# Writes bench/small-files.md.

suppressPackageStartupMessages(library(Lorvane))
source(file.path("bench", "common.R"))
hires_time <- function() proc.time()[["elapsed"]]

n <- as.integer(Sys.getenv("LORVANE_BENCH_FILES", "5000"))
rounds <- as.integer(Sys.getenv("LORVANE_BENCH_ROUNDS", "5"))
work <- tempfile("lorvane-small-", tmpdir = Sys.getenv("LORVANE_BENCH_DIR", tempdir()))
dir.create(work)
on.exit(unlink(work, recursive = TRUE), add = TRUE)

set.seed(20270127)
make_files <- function(dir, n) {
  dir.create(dir, showWarnings = FALSE)
  paths <- file.path(dir, sprintf("doc-%05d.txt", seq_len(n)))
  charsets <- character(n)
  for (i in seq_len(n)) {
    k <- sample(nrow(samples), 1)
    spaced <- !(samples$language[k] %in% no_spaces)
    sizes <- samples$token_bytes[[k]] + spaced
    want <- sample(1000:6000, 1)
    picked <- sample(length(sizes), ceiling(want / mean(sizes)), replace = TRUE)
    text <- iconv(paste(samples$tokens[[k]][picked], collapse = if (spaced) " " else ""),
                  "UTF-8", samples$charset[k], toRaw = TRUE)[[1]]
    writeBin(text, paths[i])
    charsets[i] <- samples$charset[k]
  }
  list(paths = paths, charsets = charsets)
}
files <- make_files(file.path(work, "in"), n)
sizes <- file.size(files$paths)
out_dir <- file.path(work, "out")
dir.create(out_dir)
outputs <- file.path(out_dir, basename(files$paths))

plain_r_loop <- function() {
  for (i in seq_along(files$paths)) {
    bytes <- readBin(files$paths[i], "raw", sizes[i])
    text <- iconv(list(bytes), files$charsets[i], "UTF-8", toRaw = TRUE)[[1]]
    writeBin(text, outputs[i])
  }
}
ours_given <- function() toUTF8File(files$paths, outputs, from = files$charsets,
                                    overwrite = TRUE, threads = 1)
ours_judged <- function() toUTF8File(files$paths, outputs, overwrite = TRUE, threads = 1)

contenders <- list(`plain R loop (told the charset)` = plain_r_loop,
                   `toUTF8File(from = given)` = ours_given,
                   `toUTF8File() judging` = ours_judged)
for (f in contenders) f() # warm up: converters opened, the page cache filled
times <- matrix(NA_real_, rounds, length(contenders), dimnames = list(NULL, names(contenders)))
for (r in seq_len(rounds)) {
  for (j in sample(seq_along(contenders))) {
    unlink(outputs)
    start <- hires_time()
    contenders[[j]]()
    times[r, j] <- hires_time() - start
  }
}
seconds <- apply(times, 2, median)
# WINDOWS-1255 text differs on purpose: toUTF8File() reads it with a
# converter that composes Hebrew points into precomposed letters.
composed <- files$charsets == "WINDOWS-1255"
same <- {
  unlink(outputs); plain_r_loop(); a <- tools::md5sum(outputs)
  unlink(outputs); ours_given(); b <- tools::md5sum(outputs)
  identical(unname(a[!composed]), unname(b[!composed]))
}
agree <- mean(attr(ours_judged(), "from") == files$charsets)
# How many files the quick judgement names without the detector (a build
# without one names none).
quick_judge <- tryCatch(getFromNamespace("quick_judge", "Lorvane"),
                        error = function(e) function(bytes) NA_character_)
quick <- sum(!is.na(vapply(seq_along(files$paths), function(i)
  quick_judge(readBin(files$paths[i], "raw", sizes[i])), "")))

# ---- Ctrl-C on 20,000 small files, one thread ----
latency <- function() {
  dir <- file.path(work, "many")
  unlink(dir, recursive = TRUE)
  many <- make_files(dir, 20000)
  out <- file.path(dir, "out")
  dir.create(out)
  script <- file.path(work, "interrupt.R")
  result <- file.path(work, "interrupt.rds")
  ready <- file.path(work, "interrupt.pid")
  unlink(c(result, ready))
  saveRDS(many$paths, file.path(work, "many.rds"))
  writeLines(c(
    sprintf(".libPaths(%s)", paste(deparse(.libPaths()), collapse = "")),
    "suppressPackageStartupMessages(library(Lorvane))",
    sprintf("paths <- readRDS(%s)", deparse(file.path(work, "many.rds"))),
    sprintf("outs <- file.path(%s, basename(paths))", deparse(out)),
    sprintf("writeLines(as.character(Sys.getpid()), %s)", deparse(ready)),
    "r <- tryCatch({ toUTF8File(paths, outs, threads = 1); 'finished' },",
    "              interrupt = function(e) 'interrupted')",
    "ended <- as.numeric(Sys.time())",
    sprintf("saveRDS(list(r = r, ended = ended, written = length(list.files(%s))), %s)",
            deparse(out), deparse(result))
  ), script)
  system2(file.path(R.home("bin"), "Rscript"), script, wait = FALSE)
  while (!file.exists(ready) || !length(readLines(ready))) Sys.sleep(0.01)
  Sys.sleep(1.5)
  sent <- as.numeric(Sys.time())
  tools::pskill(as.integer(readLines(ready)), tools::SIGINT)
  while (!file.exists(result)) Sys.sleep(0.01)
  found <- readRDS(result)
  c(seconds = found$ended - sent, written = found$written,
    interrupted = found$r == "interrupted")
}
stops <- replicate(3, latency())

fmt <- function(x, digits = 2) formatC(x, format = "f", digits = digits, big.mark = ",")
base <- seconds[[1]]
table <- c("| contender | seconds | files/s | x plain R loop |", "|---|---:|---:|---:|",
           sprintf("| %s | %s | %s | %s |", names(seconds), fmt(seconds, 3),
                   fmt(n / seconds, 0), fmt(seconds / base, 2)))
ratio_given <- seconds[[2]] / base
ratio_judged <- seconds[[3]] / base
worst_stop <- max(stops["seconds", ])
md <- c(
  machine_description(), "",
  sprintf(paste("%s files of %s to %s bytes (%s MB in all), text of the sample texts in their",
                "charsets (%d charsets), in a folder on %s; outputs written beside them,",
                "replaced in every round. Medians of %d interleaved rounds, one thread.",
                "The outputs of the plain loop and of toUTF8File(from =) are %s but for the",
                "%d WINDOWS-1255 files (whose points toUTF8File() composes); the",
                "judged charset equals the one written for %s%% of the files; the quick",
                "judgement named %s of them without the detector (the valid UTF-8 ones",
                "need neither)."),
          format(n, big.mark = ","), min(sizes), max(sizes), fmt(sum(sizes) / 1e6, 1),
          length(unique(files$charsets)),
          system2("stat", c("-f", "-c", "%T", shQuote(work)), stdout = TRUE),
          rounds, if (same) "byte-identical" else "**different**", sum(composed),
          fmt(100 * agree, 1), format(quick, big.mark = ",")),
  "", table, "",
  sprintf(paste("Ctrl-C sent 1.5 s into toUTF8File() on 20,000 such files, one thread, in a",
                "child R process: the call ended %s s after the signal (3 runs: %s);",
                "%s of 20,000 outputs were in place."),
          fmt(worst_stop, 3), paste(fmt(stops["seconds", ], 3), collapse = ", "),
          paste(stops["written", ], collapse = ", ")),
  "", "| target | measured | met |", "|---|---:|---|",
  sprintf("| from = given: time <= 1.5 x the plain R loop | %s | %s |", fmt(ratio_given, 2),
          if (ratio_given <= 1.5) "yes" else "**no**"),
  sprintf("| judging: time <= 1.5 x the plain R loop | %s | %s |", fmt(ratio_judged, 2),
          if (ratio_judged <= 1.5) "yes" else "**no**"),
  sprintf("| Ctrl-C, 20,000 files, one thread: ends within 1 s | %s s | %s |", fmt(worst_stop, 3),
          if (worst_stop <= 1 && all(stops["interrupted", ] == 1)) "yes" else "**no**"))
writeLines(md, file.path("bench", "small-files.md"))
writeLines(md)
