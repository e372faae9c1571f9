# Benchmarks detectEncoding() against the plain compiled loop over uchardet
# (the floor for a bridge that feeds every element to the detector), and
# detectFileEncoding() against reading each file into R and calling
# detectRawEncoding() on its bytes, on workloads built here from the sample
# texts shipped with Lorvane. All contenders run in this one process,
# interleaved round by round, and every figure is reported as a ratio to the
# baseline measured alongside it.
#
#   Rscript bench/benchmark.R            # from the package root
#
# Needs the installed Lorvane and the bench package. Writes
# bench/results.md and bench/results.png and reports which targets were met
# and which were missed; a missed target does not make it fail, since one
# noisy spell of a shared machine can miss one. Lorvane runs with
# threads = 1 throughout (bench/threads.R measures more threads).

suppressPackageStartupMessages({
  library(Lorvane)
  library(bench)
})

out_dir <- "bench"
set.seed(20261222)
# One thread here and in the fresh processes started below, whatever the
# caller's LORVANE_THREADS says.
options(Lorvane.threads = 1L)
Sys.setenv(LORVANE_THREADS = "1")

source(file.path(out_dir, "common.R"))
native_lib <- build_native(out_dir)

# ---- workloads -------------------------------------------------------------
ascii <- sprintf("order %07d shipped to depot %03d", sample(1e7, 2e5),
                 sample(999, 2e5, TRUE))
ascii <- unique(ascii)
sentences_pool <- distinct(1000, function() random_text(120))
column <- sample(sentences_pool, 1e5, replace = TRUE)
named_column <- setNames(column, seq_along(column))
workloads <- list(
  "short ASCII" = ascii,
  "ASCII sentences" = distinct(1e5, function() ascii_sentence(120)),
  "short non-ASCII" = distinct(20000, function() random_text(16)),
  "sentences" = distinct(10000, function() random_text(120)),
  "documents" = distinct(300, function() random_text(5000)),
  "column, 1% distinct" = column,
  # unname() gives an ALTREP wrapper around the named vector's strings.
  "wrapped column, 1% distinct" = unname(named_column)
)
columns <- c("column, 1% distinct", "wrapped column, 1% distinct")
all_distinct <- !(names(workloads) %in% columns)
for (name in names(workloads)[all_distinct]) {
  stopifnot(!anyDuplicated(workloads[[name]]))
}
stopifnot(length(unique(column)) == 1000)

# Two floors, neither of which detects anything. "store only" reads each
# element's length and stores one answer: no loop over the elements can cost
# less. "scan only" also reads every byte, as any loop must that gives plain
# ASCII its answer correctly. Together they show how close the plain-ASCII
# shortcut comes to what this machine's memory allows.
contenders <- list(detectEncoding = function(x) detectEncoding(x, threads = 1L),
                   "plain loop" = plain_loop,
                   "store only" = store_only, "scan only" = scan_only)
floors <- c("store only", "scan only")

# Memory one detectEncoding() call needs beyond its result: its peak
# resident size above the start (Linux /proc) minus that of allocating the
# result alone, `character(length(x))`, measured the same way in the same
# process. Resident size counts C and C++ allocations, which bench's R-level
# memory profile does not see. It runs in a fresh R process; before each
# measured call, freed heap memory is handed back to the system, so the call
# must touch new pages for everything it allocates.
rss_helpers <- c(
  "rss <- function(f) { l <- grep(paste0('^', f, ':'), readLines('/proc/self/status'), value = TRUE); as.numeric(gsub('[^0-9]', '', l)) * 1024 }",
  "peak <- function(f, x) {",
  "  invisible(gc()); invisible(.Call('trim_heap'))",
  "  before <- rss('VmRSS'); writeLines('5', '/proc/self/clear_refs')",
  "  r <- f(x); rss('VmHWM') - before",
  "}")
run_fresh <- function(code) {
  script <- tempfile(fileext = ".R")
  writeLines(c("suppressPackageStartupMessages(library(Lorvane))",
               sprintf("dyn.load(%s)", deparse(native_lib)), rss_helpers, code),
             script)
  out <- system2(file.path(R.home("bin"), "Rscript"), script, stdout = TRUE)
  as.numeric(strsplit(out[length(out)], " ")[[1]])
}
beyond_result_in_fresh_process <- function(x) {
  input <- tempfile(fileext = ".rds")
  saveRDS(x, input)
  run_fresh(c(
    sprintf("x <- readRDS(%s)", deparse(input)),
    "result_alone <- function(x) character(length(x))",
    # The first measurement in a process carries a few MB of start-up cost
    # of its own; it is made once and dropped.
    "invisible(peak(detectEncoding, x)); invisible(peak(result_alone, x))",
    "baseline <- peak(result_alone, x)",
    "cat(peak(detectEncoding, x) - baseline)"))
}

rows <- list()
for (name in names(workloads)) {
  x <- workloads[[name]]
  stopifnot(identical(detectEncoding(x), plain_loop(x)))
  # Each timing lasts at least 0.2 s, in as many calls of that contender as
  # that takes; the two contenders alternate round by round.
  per_call <- time_interleaved(contenders, x, 1)
  reps <- pmax(1, ceiling(0.2 / per_call))
  repeated <- lapply(seq_along(contenders), function(k) {
    function(x) for (i in seq_len(reps[[k]])) contenders[[k]](x)
  })
  medians <- setNames(time_interleaved(repeated, x, 9) / reps, names(contenders))
  beyond <- beyond_result_in_fresh_process(x)
  for (contender in names(contenders)) {
    if (contender %in% floors && !(name %in% c("short ASCII", "ASCII sentences")))
      next
    fn <- contenders[[contender]]
    rows[[length(rows) + 1]] <- data.frame(
      workload = name,
      elements = length(x),
      mean_bytes = round(mean(nchar(x, "bytes"))),
      contender = contender,
      ns_per_element = medians[[contender]] / length(x) * 1e9,
      ratio_to_plain = medians[[contender]] / medians[["plain loop"]],
      r_alloc_bytes = as.numeric(bench_memory(fn(x))$mem_alloc),
      beyond_result = if (contender == "detectEncoding") beyond else NA,
      stringsAsFactors = FALSE
    )
  }
}
results <- do.call(rbind, rows)

# ---- files -------------------------------------------------------------------
# The baseline reads each whole file into R's heap and judges its bytes.
read_then_detect <- function(paths) {
  vapply(paths, function(p) detectRawEncoding(readBin(p, "raw", file.size(p))),
         "", USE.NAMES = FALSE)
}
sample_files <- file.path(extdata, read.csv(file.path(extdata, "samples.csv"))$file)
big_file <- tempfile(fileext = ".txt")
local({
  con <- file(big_file, "wb")
  on.exit(close(con))
  chunk <- charToRaw(paste(vapply(1:2000, function(i) random_text(500), ""),
                           collapse = "\n"))
  # All of it in one charset, so the file is one text in one encoding.
  chunk <- iconv(list(chunk), detectRawEncoding(chunk), "UTF-8", toRaw = TRUE)[[1]]
  while (file.size(big_file) < 100e6) writeBin(chunk, con)
})
file_sets <- list("sample files" = sample_files, "one 100 MB file" = big_file)
file_contenders <- list(detectFileEncoding = detectFileEncoding,
                        "readBin + detectRawEncoding" = read_then_detect)
file_rows <- list()
for (name in names(file_sets)) {
  paths <- file_sets[[name]]
  stopifnot(identical(detectFileEncoding(paths), read_then_detect(paths)))
  per_call <- max(time_interleaved(file_contenders, paths, 1))
  reps <- max(1, ceiling(0.2 / per_call))
  rounds <- if (per_call > 2) 3 else 7
  medians <- time_interleaved(file_contenders, paths, rounds, reps)
  megabytes <- sum(file.size(paths)) / 1e6
  for (contender in names(file_contenders)) {
    # Peak memory of one call in a fresh process: resident size, and R's
    # heap at its highest (gc's "max used" after a reset).
    fn <- if (contender == "detectFileEncoding") "detectFileEncoding" else
      "function(paths) vapply(paths, function(p) detectRawEncoding(readBin(p, 'raw', file.size(p))), '')"
    peaks <- run_fresh(c(
      sprintf("paths <- %s", paste(deparse(paths), collapse = "")),
      sprintf("f <- %s", fn),
      "invisible(f(paths))",
      "rss_peak <- peak(f, paths)",
      "invisible(gc(reset = TRUE)); start <- sum(gc()[, 2])",
      "invisible(f(paths)); heap_peak <- sum(gc()[, 6]) - start",
      "cat(rss_peak, heap_peak * 1e6)"))
    file_rows[[length(file_rows) + 1]] <- data.frame(
      files = name, count = length(paths), megabytes = megabytes,
      contender = contender,
      ms_per_file = medians[[contender]] / length(paths) * 1e3,
      ms_per_mb = medians[[contender]] / megabytes * 1e3,
      ratio = medians[[contender]] / medians[["readBin + detectRawEncoding"]],
      peak_rss = peaks[1], peak_heap = peaks[2],
      stringsAsFactors = FALSE)
  }
}
file_results <- do.call(rbind, file_rows)

# ---- conversion to UTF-8 -----------------------------------------------------
# The baseline is the README's detect-then-iconv() code: one iconv() call
# per detected charset, with the detected name as the converter.
detect_then_iconv <- function(x) {
  from <- detectEncoding(x)
  out <- rep(NA_character_, length(x))
  for (charset in setdiff(unique(from), "")) {
    i <- from == charset
    out[i] <- iconv(x[i], from = charset, to = "UTF-8")
  }
  out
}
convert_contenders <- list(toUTF8 = function(x) suppressWarnings(toUTF8(x, threads = 1L)),
                           "detectEncoding + iconv per charset" = detect_then_iconv)
convert_rows <- list()
for (name in c("sentences", "column, 1% distinct")) {
  x <- workloads[[name]]
  per_call <- time_interleaved(convert_contenders, x, 1)
  reps <- pmax(1, ceiling(0.2 / per_call))
  repeated <- lapply(seq_along(convert_contenders), function(k) {
    function(x) for (i in seq_len(reps[[k]])) convert_contenders[[k]](x)
  })
  medians <- setNames(time_interleaved(repeated, x, 7) / reps, names(convert_contenders))
  for (contender in names(convert_contenders)) {
    got <- convert_contenders[[contender]](x)
    convert_rows[[length(convert_rows) + 1]] <- data.frame(
      workload = name, elements = length(x), contender = contender,
      us_per_element = medians[[contender]] / length(x) * 1e6,
      ratio = medians[[contender]] / medians[["detectEncoding + iconv per charset"]],
      valid_utf8 = mean(!is.na(got) & validUTF8(got)),
      stringsAsFactors = FALSE)
  }
}
convert_results <- do.call(rbind, convert_rows)

# ---- targets -----------------------------------------------------------------
ours <- results[results$contender == "detectEncoding", ]
ratio_of <- function(w) ours$ratio_to_plain[ours$workload == w]
other_distinct <- setdiff(names(workloads)[all_distinct],
                          c("short ASCII", "ASCII sentences"))
big <- file_results[file_results$files == "one 100 MB file" &
                      file_results$contender == "detectFileEncoding", ]
targets <- data.frame(
  target = c(
    "short ASCII, all distinct: <= 0.25 x plain loop",
    "ASCII sentences, all distinct: <= 0.15 x plain loop",
    paste0(other_distinct, ", all distinct: <= 1.03 x plain loop"),
    paste0(columns, ": <= 0.05 x plain loop"),
    paste0(ours$workload, ": memory beyond the result <= 1 MB"),
    "100 MB file: R heap at its peak <= 1 MB above the start"
  ),
  measured = c(
    ratio_of("short ASCII"), ratio_of("ASCII sentences"),
    vapply(other_distinct, ratio_of, 0), vapply(columns, ratio_of, 0),
    ours$beyond_result / 1e6, big$peak_heap / 1e6
  ),
  limit = c(0.25, 0.15, rep(1.03, length(other_distinct)),
            rep(0.05, length(columns)), rep(1, nrow(ours)), 1),
  stringsAsFactors = FALSE
)
targets$met <- targets$measured <= targets$limit

# ---- report ------------------------------------------------------------------
cpu <- sub(".*: ", "", grep("^model name", readLines("/proc/cpuinfo"),
                            value = TRUE)[1])
machine <- sprintf(
  "%s, %d cores; %s; uchardet %s; %s",
  cpu, parallel::detectCores(), R.version.string,
  system2("pkg-config", c("--modversion", "uchardet"), stdout = TRUE),
  format(Sys.Date()))

fmt <- function(v, digits = 3) formatC(v, digits = digits, format = "fg",
                                       flag = "#")
mb <- function(bytes) sprintf("%.2f", bytes / 1e6)
table_md <- c(
  "| workload | elements | bytes/elt | contender | ns/element | x plain loop | R alloc (MB) | beyond result (MB) |",
  "|---|---:|---:|---|---:|---:|---:|---:|",
  sprintf("| %s | %s | %d | %s | %s | %s | %s | %s |",
          results$workload, format(results$elements, big.mark = ","),
          results$mean_bytes, results$contender,
          fmt(results$ns_per_element), sprintf("%.3f", results$ratio_to_plain),
          mb(results$r_alloc_bytes),
          ifelse(is.na(results$beyond_result), "",
                 mb(results$beyond_result)))
)
files_md <- c(
  "| files | count | MB | contender | ms/file | ms/MB | x baseline | peak resident (MB) | peak R heap (MB) |",
  "|---|---:|---:|---|---:|---:|---:|---:|---:|",
  sprintf("| %s | %d | %.1f | %s | %s | %s | %.3f | %.1f | %.1f |",
          file_results$files, file_results$count, file_results$megabytes,
          file_results$contender, fmt(file_results$ms_per_file),
          fmt(file_results$ms_per_mb), file_results$ratio,
          file_results$peak_rss / 1e6, file_results$peak_heap / 1e6)
)
convert_md <- c(
  "| workload | elements | contender | us/element | x baseline | valid UTF-8 out |",
  "|---|---:|---|---:|---:|---:|",
  sprintf("| %s | %s | %s | %s | %.3f | %.3f |", convert_results$workload,
          format(convert_results$elements, big.mark = ","),
          convert_results$contender, fmt(convert_results$us_per_element),
          convert_results$ratio, convert_results$valid_utf8)
)
targets_md <- c(
  "| target | measured | limit | met |",
  "|---|---:|---:|---|",
  sprintf("| %s | %.3f | %.2f | %s |", targets$target, targets$measured,
          targets$limit, ifelse(targets$met, "yes", "**no**"))
)
report <- c(
  paste0("Machine: ", machine), "",
  table_md, "",
  "detectEncoding() and toUTF8() run with threads = 1 (their default) in this whole report; bench/threads.md measures more threads. R alloc is what bench::bench_memory() records on R's heap; beyond result is the peak resident size of one call minus that of allocating the result alone, in a fresh R process. Store only and scan only (shown for the ASCII workloads) detect nothing and store one answer: store only reads each element's length, the floor for any loop over the elements; scan only also reads every byte with detectEncoding()'s own plain-ASCII scan and prefetching, the floor for any loop that answers plain ASCII correctly.", "",
  files_md, "",
  "The baseline reads each whole file into R with readBin() and calls detectRawEncoding() on the bytes. Peak resident is the highest resident size of one call above its start, peak R heap the highest use of R's heap above its start (gc()'s max used), both in a fresh R process.", "",
  convert_md, "",
  "The baseline detects with detectEncoding() and then calls iconv() once per detected charset with the detected name (the README's code). Valid UTF-8 out is the share of elements that come back as valid UTF-8 (not NA).", "",
  targets_md
)
writeLines(report, file.path(out_dir, "results.md"))
cat(report, sep = "\n")

png(file.path(out_dir, "results.png"), width = 1100, height = 560, res = 110,
    type = "cairo")
par(mar = c(7, 7, 3, 1))
m <- tapply(results$ns_per_element, list(results$contender, results$workload),
            identity)[c("detectEncoding", "plain loop"), names(workloads)]
colnames(m) <- sub(", 1% distinct", "\n1% distinct", colnames(m))
barplot(m, beside = TRUE, log = "y", las = 1, col = c("#1b9e77", "#7570b3"),
        ylab = "", main = "Charset detection: time per element",
        cex.names = 0.75, ylim = c(5, max(m) * 3))
mtext("nanoseconds per element (log scale)", side = 2, line = 5)
legend("topleft", legend = rownames(m), fill = c("#1b9e77", "#7570b3"),
       bty = "n", cex = 0.9)
mtext(machine, side = 1, line = 6, cex = 0.6)
invisible(dev.off())

if (all(targets$met)) {
  cat("\nAll", nrow(targets), "targets met.\n")
} else {
  cat(sprintf("\n%d of %d targets met; missed:\n", sum(targets$met), nrow(targets)))
  cat(sprintf("  %s: %.3f (limit %.2f)\n", targets$target[!targets$met],
              targets$measured[!targets$met], targets$limit[!targets$met]), sep = "")
}
