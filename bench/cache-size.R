# Measures the table of answers at both ends of its size. Lorvane is built
# with 2^bits slots for several bits; each build is timed in its own R
# process against the plain loop, on distinct short ASCII strings (nothing
# to reuse: a large table only adds cache misses) and on columns of 30,000
# sentences with 1%, 10% and 30% distinct values (a small table thrashes).
#
#   Rscript bench/cache-size.R            # from the package root
#
# Writes bench/cache-size.md.

suppressPackageStartupMessages({
  library(Lorvane)
  library(bench)
})
set.seed(7)
source("bench/common.R")
native_lib <- build_native()

column <- function(distinct_values) {
  pool <- distinct(distinct_values, function() random_text(120))
  sample(pool, 30000, replace = TRUE)
}
workloads <- list(
  "short ASCII, all distinct" = unique(sprintf("order %07d shipped to depot %03d",
                                               sample(1e7, 2e5), sample(999, 2e5, TRUE))),
  "column, 1% distinct" = column(300),
  "column, 10% distinct" = column(3000),
  "column, 30% distinct" = column(9000)
)
input <- tempfile(fileext = ".rds")
saveRDS(workloads, input)

bits <- c(6, 8, 10, 12, 14, 16)
rows <- list()
for (b in bits) {
  lib <- tempfile("lorvane-bits-")
  dir.create(lib)
  makevars <- tempfile()
  cppflags <- system2(file.path(R.home("bin"), "R"), c("CMD", "config", "CPPFLAGS"),
                      stdout = TRUE)
  writeLines(sprintf("CPPFLAGS = %s -DLORVANE_CACHE_BITS=%d", cppflags, b), makevars)
  status <- system2(file.path(R.home("bin"), "R"),
                    c("CMD", "INSTALL", "--preclean", "--clean", "--no-test-load",
                      paste0("--library=", lib), "."),
                    env = paste0("R_MAKEVARS_USER=", makevars),
                    stdout = FALSE, stderr = FALSE)
  if (status != 0) stop("could not build with ", b, " bits")
  script <- tempfile(fileext = ".R")
  writeLines(c(
    sprintf(".libPaths(c(%s, .libPaths()))", deparse(lib)),
    "suppressPackageStartupMessages({ library(Lorvane); library(bench) })",
    "source('bench/common.R')",
    sprintf("dyn.load(%s)", deparse(native_lib)),
    sprintf("workloads <- readRDS(%s)", deparse(input)),
    "for (name in names(workloads)) {",
    "  x <- workloads[[name]]",
    "  stopifnot(identical(detectEncoding(x), plain_loop(x)))",
    "  t <- time_interleaved(list(ours = detectEncoding, plain = plain_loop), x, 7)",
    "  cat(name, '\\t', t[['ours']] / t[['plain']], '\\n', sep = '')",
    "}"), script)
  out <- system2(file.path(R.home("bin"), "Rscript"), script, stdout = TRUE)
  parts <- strsplit(out, "\t")
  rows[[length(rows) + 1]] <- data.frame(
    bits = b, slots = 2^b, table_kb = 2^b * 16 / 1024,
    workload = vapply(parts, `[`, "", 1),
    ratio = as.numeric(vapply(parts, `[`, "", 2)))
}
results <- do.call(rbind, rows)
wide <- reshape(results, idvar = c("bits", "slots", "table_kb"),
                timevar = "workload", direction = "wide")
names(wide) <- sub("^ratio\\.", "", names(wide))
md <- c(
  paste("| slots | table (KB) |", paste(names(workloads), collapse = " | "), "|"),
  paste0("|---:|---:|", strrep("---:|", length(workloads))),
  apply(wide, 1, function(r) {
    paste0("| ", format(as.numeric(r[["slots"]]), big.mark = ","), " | ",
           as.numeric(r[["table_kb"]]), " | ",
           paste(sprintf("%.3f", as.numeric(r[names(workloads)])), collapse = " | "),
           " |")
  }))
md <- c("Time of detectEncoding() as a ratio to the plain loop, by table size (medians of 7 interleaved rounds).", "", md)
writeLines(md, "bench/cache-size.md")
cat(md, sep = "\n")
