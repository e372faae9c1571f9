# The workload check-valgrind.sh runs under memcheck: the test files that
# stay in this process and finish quickly, plus a few odd inputs.
library(Lorvane)
results <- testthat::test_dir(
  "tests/testthat", package = "Lorvane", load_package = "installed",
  filter = "^(arguments|charsets|consistency|edge-cases|exports)$",
  reporter = "summary", stop_on_failure = TRUE)
odd <- c(strrep("\033", 1e5), strrep("~{", 1e5), strrep("\033$B", 1e4),
         character(1e4), as.character(seq_len(1e4)))
stopifnot(identical(detectEncoding(odd), vapply(odd, detectEncoding, "",
                                                USE.NAMES = FALSE)))
invisible(tryCatch(detectEncoding(NULL), error = identity))
