# Benchmarks toUTF8File() on a large WINDOWS-1251 file and on a gzip of
# it, against the iconv command given the charset's name, on the same file
# and in the same run, rounds interleaved. Memory is the peak resident size
# of a fresh R process during the call, beyond what it held before.
#
#   Rscript bench/files.R            # from the package root
#   LORVANE_BENCH_GB=0.5 Rscript bench/files.R   # a smaller file
#
# Writes bench/files.md. Needs the installed Lorvane, the iconv and gzip
# commands, and about four times the file's size of free disk space.

suppressPackageStartupMessages(library(Lorvane))

gigabytes <- as.numeric(Sys.getenv("LORVANE_BENCH_GB", "3"))
rounds <- 2L
work <- tempfile("lorvane-files-")
dir.create(work)
on.exit(unlink(work, recursive = TRUE), add = TRUE)

# A CSV-like export in WINDOWS-1251: Russian text with numbers, 1 MiB of it
# repeated up to the size asked for.
set.seed(20261224)
words <- c("\u0417\u0430\u043a\u0430\u0437", "\u043e\u0442\u0433\u0440\u0443\u0436\u0435\u043d",
           "\u0441\u043a\u043b\u0430\u0434", "\u041c\u043e\u0441\u043a\u0432\u0430",
           "\u043a\u043b\u0438\u0435\u043d\u0442", "\u043e\u043f\u043b\u0430\u0442\u0430",
           "\u0434\u043e\u0441\u0442\u0430\u0432\u043a\u0430", "\u0451\u043b\u043a\u0430")
lines <- vapply(seq_len(12000), function(i) {
  paste(i, paste(sample(words, 6, TRUE), collapse = " "), sample(1e5, 1), sep = ";")
}, "")
block <- iconv(paste0(paste(lines, collapse = "\n"), "\n"), "UTF-8", "WINDOWS-1251",
               toRaw = TRUE)[[1]]
plain <- file.path(work, "export.csv")
con <- file(plain, "wb")
repeats <- ceiling(gigabytes * 1e9 / length(block))
for (i in seq_len(repeats)) writeBin(block, con)
close(con)
size <- file.size(plain)
gz <- paste0(plain, ".gz")
stopifnot(system2("gzip", c("-1", "-k", "-c", shQuote(plain)), stdout = gz) == 0)

# One conversion in a fresh R process: seconds, and peak resident bytes
# beyond the process's size just before the call.
measure_lorvane <- function(input) {
  script <- file.path(work, "measure.R")
  result <- file.path(work, "measure.rds")
  writeLines(c(
    sprintf(".libPaths(%s)", paste(deparse(.libPaths()), collapse = "")),
    "suppressPackageStartupMessages(library(Lorvane))",
    "status <- function(key) { s <- grep(paste0('^', key, ':'), readLines('/proc/self/status'), value = TRUE)",
    "                          as.numeric(gsub('[^0-9]', '', s)) * 1024 }",
    "invisible(gc())",
    "before <- status('VmRSS')",
    sprintf("out <- %s", deparse(file.path(work, "out-lorvane.txt"))),
    "unlink(out)",
    sprintf("seconds <- system.time(toUTF8File(%s, out, from = 'WINDOWS-1251'))[['elapsed']]",
            deparse(input)),
    sprintf("saveRDS(list(seconds = seconds, beyond = status('VmHWM') - before), %s)",
            deparse(result))
  ), script)
  stopifnot(system2(file.path(R.home("bin"), "Rscript"), script) == 0)
  readRDS(result)
}

measure_iconv <- function(input) {
  out <- file.path(work, "out-iconv.txt")
  command <- if (grepl("\\.gz$", input)) {
    sprintf("gzip -dc %s | iconv -f WINDOWS-1251 -t UTF-8 > %s", shQuote(input), shQuote(out))
  } else {
    sprintf("iconv -f WINDOWS-1251 -t UTF-8 %s > %s", shQuote(input), shQuote(out))
  }
  list(seconds = system.time(stopifnot(system(command) == 0))[["elapsed"]], beyond = NA)
}

rows <- list()
for (round in seq_len(rounds)) {
  for (input in c(plain, gz)) {
    kind <- if (input == gz) "gzip" else "plain"
    rows[[length(rows) + 1]] <- c(kind = kind, contender = "toUTF8File", measure_lorvane(input))
    rows[[length(rows) + 1]] <- c(kind = kind, contender = "iconv command", measure_iconv(input))
  }
}
same <- identical(unname(tools::md5sum(file.path(work, "out-lorvane.txt"))),
                  unname(tools::md5sum(file.path(work, "out-iconv.txt"))))
results <- do.call(rbind, lapply(rows, as.data.frame))
summary <- aggregate(cbind(seconds, beyond) ~ kind + contender, results,
                     FUN = stats::median, na.action = na.pass)

fmt <- function(x, digits = 2) formatC(x, format = "f", digits = digits, big.mark = ",")
table <- c(
  "| input | contender | seconds | MB/s | x iconv command | memory beyond R (MB) |",
  "|---|---|---:|---:|---:|---:|")
for (kind in c("plain", "gzip")) {
  base <- summary$seconds[summary$kind == kind & summary$contender == "iconv command"]
  for (contender in c("toUTF8File", "iconv command")) {
    row <- summary[summary$kind == kind & summary$contender == contender, ]
    table <- c(table, sprintf("| %s | %s | %s | %s | %s | %s |", kind, contender,
                              fmt(row$seconds), fmt(size / 1e6 / row$seconds, 0),
                              fmt(row$seconds / base, 3),
                              if (is.na(row$beyond)) "" else fmt(row$beyond / 2^20, 1)))
  }
}
ratio <- function(kind) {
  summary$seconds[summary$kind == kind & summary$contender == "toUTF8File"] /
    summary$seconds[summary$kind == kind & summary$contender == "iconv command"]
}
memory <- max(summary$beyond, na.rm = TRUE) / 2^20
targets <- c(
  sprintf("| plain file: time <= 1.3 x the iconv command | %s | %s |", fmt(ratio("plain"), 3),
          if (ratio("plain") <= 1.3) "yes" else "**no**"),
  sprintf("| gzip file: time <= 1.3 x gzip -dc piped to iconv | %s | %s |", fmt(ratio("gzip"), 3),
          if (ratio("gzip") <= 1.3) "yes" else "**no**"),
  sprintf("| memory beyond R <= 64 MB | %s | %s |", fmt(memory, 1),
          if (memory <= 64) "yes" else "**no**"))
md <- c(
  sprintf("Machine: %d cores; %s; %s", parallel::detectCores(), R.version.string, Sys.Date()),
  "",
  sprintf(paste("A %s GB WINDOWS-1251 file (%s bytes) and its gzip (`gzip -1`, %s bytes),",
                "converted to UTF-8 by toUTF8File(from = \"WINDOWS-1251\") in a fresh R process",
                "and by the iconv command with the name given; medians of %d interleaved rounds.",
                "The two outputs are %s."),
          fmt(size / 1e9, 1), format(size, big.mark = ","), format(file.size(gz), big.mark = ","),
          rounds, if (same) "byte-identical" else "**different**"),
  "", table, "",
  "| target | measured | met |", "|---|---:|---|", targets)
writeLines(md, file.path("bench", "files.md"))
writeLines(md)
