# Splits one large vector across cores with the parallel package and reports
# the speedup over a single call, measured side by side in this process.
#
#   Rscript bench/parallel.R              # from the package root
#
# Writes bench/parallel.md.

suppressPackageStartupMessages({
  library(Lorvane)
  library(bench)
})
set.seed(11)
source("bench/common.R")

# 100,000 distinct sentences: nothing for the answer table to reuse, so
# the speedup is that of the detection itself.
x <- distinct(1e5, function() random_text(120))

detect_parallel <- function(x, cores) {
  chunks <- split(x, cut(seq_along(x), cores, labels = FALSE))
  unlist(parallel::mclapply(chunks, detectEncoding, mc.cores = cores),
         use.names = FALSE)
}

expected <- detectEncoding(x)
cores <- c(1, 2, 4, 8)
cores <- cores[cores <= parallel::detectCores()]
fns <- lapply(cores, function(k) {
  if (k == 1) detectEncoding else function(x) detect_parallel(x, k)
})
names(fns) <- paste(cores, "core(s)")
for (f in fns) stopifnot(identical(f(x), expected))
seconds <- time_interleaved(fns, x, 5)
md <- c(
  sprintf("%s elements of about %d bytes, %d cores on this machine (medians of 5 interleaved rounds).",
          format(length(x), big.mark = ","), round(mean(nchar(x, "bytes"))),
          parallel::detectCores()),
  "",
  "| cores | seconds | speedup |",
  "|---:|---:|---:|",
  sprintf("| %d | %.2f | %.2f |", cores, seconds, seconds[1] / seconds))
writeLines(md, "bench/parallel.md")
cat(md, sep = "\n")
