# Benchmarks detectEncoding() against the plain compiled loop over uchardet
# (the floor for a bridge that detects every element) and against
# stringi::stri_enc_detect(), on workloads built here from the sample texts
# shipped with Lorvane. All contenders run in this one process, interleaved
# round by round, and every figure is reported as a ratio to the plain loop
# measured alongside it.
#
#   Rscript bench/benchmark.R            # from the package root
#
# Needs the installed Lorvane and the bench and stringi packages. Writes
# bench/results.md and bench/results.png, and exits non-zero if a target is
# missed.

suppressPackageStartupMessages({
  library(Lorvane)
  library(bench)
  library(stringi)
})

out_dir <- "bench"
set.seed(20261222)

source(file.path(out_dir, "common.R"))
native_lib <- build_native(out_dir)

# ---- workloads: four of distinct values, and a column of repeats ---------
ascii <- sprintf("order %07d shipped to depot %03d", sample(1e7, 2e5),
                 sample(999, 2e5, TRUE))
ascii <- unique(ascii)
sentences_pool <- distinct(1000, function() random_text(120))
workloads <- list(
  "short ASCII" = ascii,
  "short non-ASCII" = distinct(20000, function() random_text(16)),
  "sentences" = distinct(10000, function() random_text(120)),
  "documents" = distinct(300, function() random_text(5000)),
  "column, 1% distinct" = sample(sentences_pool, 1e5, replace = TRUE)
)
all_distinct <- names(workloads) != "column, 1% distinct"
for (name in names(workloads)[all_distinct]) {
  stopifnot(!anyDuplicated(workloads[[name]]))
}
stopifnot(length(unique(workloads[["column, 1% distinct"]])) == 1000)


# ---- contenders ---------------------------------------------------------
stringi_top <- function(x) {
  vapply(stri_enc_detect(x), function(d) d$Encoding[1], character(1))
}
contenders <- list(
  detectEncoding = detectEncoding,
  "plain loop" = plain_loop,
  "stringi::stri_enc_detect" = stringi_top
)

# Memory one detectEncoding() call needs beyond its result: its peak
# resident size above the start (Linux /proc) minus that of allocating the
# result alone, `character(length(x))`, measured the same way in the same
# process. Resident size counts C and C++ allocations, which bench's R-level
# memory profile does not see. It runs in a fresh R process; before each
# measured call, freed heap memory is handed back to the system, so the call
# must touch new pages for everything it allocates.
beyond_result_in_fresh_process <- function(x) {
  input <- tempfile(fileext = ".rds")
  saveRDS(x, input)
  code <- c(
    "suppressPackageStartupMessages(library(Lorvane))",
    sprintf("dyn.load(%s)", deparse(native_lib)),
    sprintf("x <- readRDS(%s)", deparse(input)),
    "rss <- function(f) { l <- grep(paste0('^', f, ':'), readLines('/proc/self/status'), value = TRUE); as.numeric(gsub('[^0-9]', '', l)) * 1024 }",
    "peak <- function(f) {",
    "  invisible(f(x)); invisible(gc()); invisible(.Call('trim_heap'))",
    "  before <- rss('VmRSS'); writeLines('5', '/proc/self/clear_refs')",
    "  r <- f(x); rss('VmHWM') - before",
    "}",
    "result_alone <- function(x) character(length(x))",
    # The first measurement in a process carries a few MB of start-up cost
    # of its own; it is made once and dropped.
    "invisible(peak(result_alone)); baseline <- peak(result_alone)",
    "cat(peak(detectEncoding) - baseline)")
  script <- tempfile(fileext = ".R")
  writeLines(code, script)
  out <- system2(file.path(R.home("bin"), "Rscript"), script, stdout = TRUE)
  as.numeric(out[length(out)])
}

rows <- list()
for (name in names(workloads)) {
  x <- workloads[[name]]
  expected <- plain_loop(x)
  stopifnot(identical(detectEncoding(x), expected))
  fast <- contenders[c("detectEncoding", "plain loop")]
  # About a second of work per contender for the two bridges.
  per_call <- time_interleaved(fast, x, 1)
  rounds <- max(5, min(41, ceiling(1 / max(per_call))))
  medians <- time_interleaved(fast, x, rounds)
  # stringi is much slower: three rounds on at most 2,000 elements.
  xs <- x[seq_len(min(length(x), 2000))]
  stringi_time <- time_interleaved(contenders[3], xs, 3) * length(x) / length(xs)
  medians <- c(medians, stringi_time)
  beyond <- beyond_result_in_fresh_process(x)
  for (contender in names(contenders)) {
    fn <- contenders[[contender]]
    input <- if (contender == "stringi::stri_enc_detect") xs else x
    rows[[length(rows) + 1]] <- data.frame(
      workload = name,
      elements = length(x),
      mean_bytes = round(mean(nchar(x, "bytes"))),
      contender = contender,
      ns_per_element = medians[[contender]] / length(x) * 1e9,
      ratio_to_plain = medians[[contender]] / medians[["plain loop"]],
      r_alloc_bytes = as.numeric(bench_memory(fn(input))$mem_alloc),
      beyond_result = if (contender == "detectEncoding") beyond else NA,
      rounds = if (contender == "stringi::stri_enc_detect") 3 else rounds,
      stringsAsFactors = FALSE
    )
  }
}
results <- do.call(rbind, rows)

# ---- targets ------------------------------------------------------------
ours <- results[results$contender == "detectEncoding", ]
theirs <- results[results$contender == "stringi::stri_enc_detect", ]
targets <- data.frame(
  target = c(
    paste0("distinct values, ", ours$workload[all_distinct],
           ": <= 1.03 x plain loop"),
    "column, 1% distinct: <= 0.05 x plain loop",
    "sentences: <= 0.15 x stringi",
    paste0(ours$workload, ": memory beyond the result <= 1 MB")
  ),
  measured = c(
    ours$ratio_to_plain[all_distinct],
    ours$ratio_to_plain[!all_distinct],
    ours$ratio_to_plain[ours$workload == "sentences"] /
      theirs$ratio_to_plain[theirs$workload == "sentences"],
    ours$beyond_result / 1e6
  ),
  limit = c(rep(1.03, sum(all_distinct)), 0.05, 0.15,
            rep(1, nrow(ours))),
  stringsAsFactors = FALSE
)
targets$met <- targets$measured <= targets$limit

# ---- report -------------------------------------------------------------
cpu <- sub(".*: ", "", grep("^model name", readLines("/proc/cpuinfo"),
                            value = TRUE)[1])
machine <- sprintf(
  "%s, %d cores; %s; uchardet %s; stringi %s (ICU %s); %s",
  cpu, parallel::detectCores(), R.version.string,
  system2("pkg-config", c("--modversion", "uchardet"), stdout = TRUE),
  packageVersion("stringi"), suppressWarnings(stri_info())$ICU.version, format(Sys.Date()))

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
targets_md <- c(
  "| target | measured | limit | met |",
  "|---|---:|---:|---|",
  sprintf("| %s | %.3f | %.2f | %s |", targets$target, targets$measured,
          targets$limit, ifelse(targets$met, "yes", "**no**"))
)
report <- c(
  paste0("Machine: ", machine), "",
  table_md, "",
  "stringi's time is measured on the first 2,000 elements of each workload and scaled; its R alloc is for those 2,000. R alloc is what bench::bench_memory() records on R's heap; beyond result is the peak resident size of one call minus that of allocating the result alone, in a fresh R process.", "",
  targets_md
)
writeLines(report, file.path(out_dir, "results.md"))
cat(report, sep = "\n")

png(file.path(out_dir, "results.png"), width = 1000, height = 560, res = 110,
    type = "cairo")
par(mar = c(6, 7, 3, 1))
m <- tapply(results$ns_per_element, list(results$contender, results$workload),
            identity)[names(contenders), names(workloads)]
barplot(m, beside = TRUE, log = "y", las = 1,
        col = c("#1b9e77", "#7570b3", "#d95f02"),
        ylab = "",
        main = "Charset detection: time per element", cex.names = 0.85,
        ylim = c(10, max(m) * 3))
mtext("nanoseconds per element (log scale)", side = 2, line = 5)
legend("topleft", legend = rownames(m), fill = c("#1b9e77", "#7570b3", "#d95f02"),
       bty = "n", cex = 0.9)
mtext(machine, side = 1, line = 5, cex = 0.6)
invisible(dev.off())

if (!all(targets$met)) {
  cat("\nTargets missed:", sum(!targets$met), "\n")
  quit(status = 1)
}
cat("\nAll targets met.\n")
