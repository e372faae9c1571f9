# Runs the test suite against the installed Lorvane and exits non-zero on
# any failure. Used by tools/quickstart.sh and CI.
# Tests that build native helpers or start child R processes are skipped
# on CRAN only.
Sys.setenv(NOT_CRAN = "true")
# LORVANE_TEST_FILTER (a regular expression on the test files' names) runs
# some files only, as the sanitizer checks do.
filter <- Sys.getenv("LORVANE_TEST_FILTER")
results <- testthat::test_dir("tests/testthat", package = "Lorvane",
                              load_package = "installed",
                              filter = if (nzchar(filter)) filter,
                              reporter = "summary", stop_on_failure = FALSE)
df <- as.data.frame(results)
failed <- sum(df$failed) + sum(df$error)
passed <- sum(df$nb) - sum(df$failed) - sum(df$skipped)
cat(sprintf("testthat: %d passed, %d failed, %d skipped\n",
            passed, failed, sum(df$skipped)))
quit(status = if (failed > 0) 1 else 0)
