test_that("a long call answers Ctrl-C promptly and the session goes on", {
  skip_on_cran()
  skip_on_os("windows") # no SIGINT to send
  child <- child_script(c(
    # Distinct strings, so the call takes many seconds. A full collection
    # of R's heap of 4 million strings takes about a second, and R answers
    # no Ctrl-C while it collects, so the heap is collected before the call.
    "x <- paste0('Zeile ', seq_len(4e6), ' \\u00fcber ', seq_len(4e6) %% 9973L)",
    "invisible(gc())",
    "ready_file <- paste0(result_file, '.pid')",
    "writeLines(as.character(Sys.getpid()), ready_file)",
    "started <- Sys.time()",
    "r <- tryCatch(detectEncoding(x), interrupt = function(e) 'interrupted')",
    "ended <- as.numeric(Sys.time())",
    "out <- list(result = if (length(r) == 1) r else 'finished',",
    "            ended = ended,",
    "            after = detectEncoding(c('abc', '\\u00e9t\\u00e9 \\u00e0')))",
    "save_result(out)"
  ))
  system2(rscript(), child$script, wait = FALSE, stdout = FALSE,
          stderr = FALSE)
  ready_file <- paste0(child$result, ".pid")
  wait_for <- function(path, seconds) {
    deadline <- Sys.time() + seconds
    while (!file.exists(path) && Sys.time() < deadline) Sys.sleep(0.05)
    file.exists(path)
  }
  expect_true(wait_for(ready_file, 120))
  Sys.sleep(1)
  sent <- as.numeric(Sys.time())
  tools::pskill(as.integer(readLines(ready_file)), tools::SIGINT)
  expect_true(wait_for(child$result, 120))
  found <- readRDS(child$result)
  expect_identical(found$result, "interrupted")
  # Uninterrupted, the call runs for many seconds; it must stop within
  # about a second of the signal (a wide margin for loaded machines).
  expect_lt(found$ended - sent, 3)
  expect_identical(found$after, c("ASCII", "UTF-8"))
})
