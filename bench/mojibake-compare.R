# Compares what two builds of Lorvane make of every value bench/mojibake.R
# builds (all rows, the held-out set, R's translations, clean look-alikes,
# the damaged documents and one long line, the clean columns) and of every
# value tests/testthat/test-mojibake.R gives fixMojibake(): a change of the
# repair's code that should keep its output must give the same bytes.
#
#   Rscript bench/mojibake-compare.R /tmp/lib-main /tmp/lib-mine   # from the package root
#
# Prints the number of values compared and each difference; exits with
# status 1 when there is one.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 2) stop("usage: Rscript bench/mojibake-compare.R LIB_A LIB_B")
work <- tempfile("mojibake-compare-")
dir.create(work)
inputs_file <- file.path(work, "inputs.rds")

# Step 1 (in a child, with build A): every input vector fixMojibake() is
# called with, recorded while the bench's values are built (its
# timings and report left out) and the test file runs.
record <- function(inputs_file) {
  suppressPackageStartupMessages(library(Lorvane))
  seen <- new.env()
  seen$inputs <- list()
  keep <- function(x) seen$inputs[[length(seen$inputs) + 1L]] <- x
  # A fixMojibake() of the global environment, found before the package's
  # by the bench's code and the tests alike.
  assign("fixMojibake", function(x, ...) {
    keep(x)
    Lorvane::fixMojibake(x, ...)
  }, globalenv())
  bench <- parse(file.path("bench", "mojibake.R"), keep.source = FALSE)
  timed <- "best_of\\(|time_pair\\(|writeLines\\(|\\bcost\\b|\\bspeed\\b|long_rows|\\bmd\\b"
  env <- new.env()
  for (e in bench) {
    text <- paste(deparse(e), collapse = "\n")
    if (!grepl(timed, text)) suppressWarnings(eval(e, env))
  }
  # The values the timed parts use: the documents (once each), one long
  # line, the clean columns and a column of distinct values.
  with(env, {
    keep(unique(sub("^[0-9]+ ", "", damaged)))
    keep(paste(rep(one_line, ceiling(5e5 / nchar(one_line, "bytes"))), collapse = " "))
    for (pool in pools) keep(pool)
    keep(paste(sample(utf8_pool, 1e5, replace = TRUE), seq_len(1e5)))
  })
  suppressWarnings(testthat::test_file(file.path("tests", "testthat", "test-mojibake.R"), reporter = "silent"))
  saveRDS(seen$inputs, inputs_file)
}

# Step 2 (in a child per build): the output for each recorded input.
outputs <- function(inputs_file, out_file) {
  suppressPackageStartupMessages(library(Lorvane))
  inputs <- readRDS(inputs_file)
  saveRDS(lapply(inputs, function(x) suppressWarnings(tryCatch(fixMojibake(x), error = function(e) conditionMessage(e)))), out_file)
}

child <- function(lib, f, ...) {
  script <- file.path(work, "child.R")
  writeLines(c(sprintf("f <- %s", paste(deparse(f), collapse = "\n")),
               sprintf("do.call(f, %s)", paste(deparse(list(...)), collapse = ""))), script)
  status <- system2(file.path(R.home("bin"), "Rscript"), script, env = paste0("R_LIBS=", lib))
  if (status != 0) stop("the child with ", lib, " failed")
}

child(args[1], record, inputs_file)
out <- file.path(work, c("a.rds", "b.rds"))
for (i in 1:2) child(args[i], outputs, inputs_file, out[i])
inputs <- readRDS(inputs_file)
a <- readRDS(out[1])
b <- readRDS(out[2])
values <- sum(lengths(inputs))
differ <- 0
for (i in seq_along(inputs)) {
  if (identical(a[[i]], b[[i]])) next
  if (!is.character(a[[i]]) || !is.character(b[[i]]) || length(a[[i]]) != length(b[[i]])) {
    cat("call", i, "differs as a whole\n")
    differ <- differ + 1
    next
  }
  at <- which(!mapply(identical, a[[i]], b[[i]], USE.NAMES = FALSE))
  differ <- differ + length(at)
  for (j in head(at, 20))
    cat(sprintf("call %d value %d\n  input: %s\n  A:     %s\n  B:     %s\n", i, j,
                encodeString(inputs[[i]][j]), encodeString(a[[i]][j]), encodeString(b[[i]][j])))
}
cat(sprintf("%d calls, %d values (%.1f MB) compared: %d differ\n", length(inputs), values,
            sum(vapply(inputs, function(x) if (is.character(x)) sum(nchar(x, "bytes", allowNA = TRUE), na.rm = TRUE) else 0, 0)) / 1e6, differ))
unlink(work, recursive = TRUE)
if (differ > 0) quit(status = 1)
