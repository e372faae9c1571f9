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
# R errors in the middle of a call: a non-character as.character() result,
# a locked .Random.seed, a time limit.
as.character.evil <- function(x, ...) as.list(unclass(x))
invisible(tryCatch(detectEncoding(structure(1:100, class = "evil")),
                   error = identity))
set.seed(1)
lockBinding(".Random.seed", globalenv())
invisible(tryCatch(detectEncoding(odd[1:100]), error = identity))
unlockBinding(".Random.seed", globalenv())
slow <- replicate(200, rawToChar(as.raw(sample(128:255, 2048, TRUE))))
invisible(tryCatch({
  setTimeLimit(elapsed = 0.2, transient = TRUE)
  detectEncoding(slow)
}, error = identity))
setTimeLimit()
# Bytes, files and conversion: the equivalence with strings, Unicode
# layouts, binary data, refusals, files plain, compressed, cut and
# unreadable, and every converter path.
invisible(testthat::test_dir(
  "tests/testthat", package = "Lorvane", load_package = "installed",
  filter = "^(bytes|files|convert|convert-file|threads)$", reporter = "summary",
  stop_on_failure = TRUE))
invisible(detectRawEncoding(list(as.raw(sample(0:255, 1e4, TRUE)), NULL,
                                 raw(0), charToRaw(odd[1]))))
# Columns judged as a whole (toUTF8(pool = TRUE), detectSharedEncoding()):
# single-source and mixed columns of the fixtures, as strings and as raw
# vectors, and a column with a value no charset reads.
fixtures <- readRDS(file.path("tests", "testthat", "fixtures", "columns.rds"))
for (col in c(fixtures$single[c(43, 79, 121)], fixtures$mixed[c(1, 16, 31, 200)])) {
  x <- fixtures$fields$value[col$ids]
  stopifnot(identical(suppressWarnings(toUTF8(x)),
                      suppressWarnings(toUTF8(lapply(x, charToRaw)))))
  invisible(detectSharedEncoding(c(x, NA, "")))
}
invisible(suppressWarnings(toUTF8(list(as.raw(c(0x89, 0x50, 0, 0, 0x0d)), NULL))))
