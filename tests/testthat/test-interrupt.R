test_that("a long call answers Ctrl-C promptly and the session goes on", {
  skip_on_cran()
  skip_on_os("windows") # no SIGINT to send
  run <- interrupt_child(c(
    # Distinct strings, so the call takes many seconds. A full collection
    # of R's heap of 4 million strings takes about a second, and R answers
    # no Ctrl-C while it collects, so the heap is collected before the call.
    "x <- paste0('Zeile ', seq_len(4e6), ' \\u00fcber ', seq_len(4e6) %% 9973L)",
    "invisible(gc())",
    "ready()",
    "r <- tryCatch(detectEncoding(x), interrupt = function(e) 'interrupted')",
    "ended <- as.numeric(Sys.time())",
    "out <- list(result = if (length(r) == 1) r else 'finished',",
    "            ended = ended,",
    "            after = detectEncoding(c('abc', '\\u00e9t\\u00e9 \\u00e0')))",
    "save_result(out)"
  ), after = 1)
  found <- run$found
  sent <- run$sent
  expect_identical(found$result, "interrupted")
  # Uninterrupted, the call runs for many seconds; it must stop within
  # about a second of the signal (a wide margin for loaded machines).
  expect_lt(found$ended - sent, 3)
  expect_identical(found$after, c("ASCII", "UTF-8"))
})

test_that("Ctrl-C every 150 ms leaks no memory, detector or converter", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD and kill")
  faults <- build_native("interposer")
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    signal_storm_code,
    "counts <- function() .Call('faults_counts')",
    "heap <- function() { g <- gc(); sum(g[, 'used'] * c(56, 8)) }",
    "x <- paste0('caf\\xe9 ', seq_len(1e6))",
    "raws <- lapply(x[1:20000], charToRaw)",
    "gz <- tempfile(fileext = '.gz'); con <- gzfile(gz, 'wb')",
    "writeLines(rep(x, 10), con); close(con)",
    # Calls and how often each is cut short: the most for the one that
    # makes the most R objects per call.
    "calls <- list(",
    "  toUTF8 = function() toUTF8(x, from = 'latin1'),",
    "  detected = function() toUTF8(x[1:5e4]),",
    "  detectEncoding = function() detectEncoding(x[1:1e5]),",
    "  raw = function() toUTF8(raws),",
    "  files = function() detectFileEncoding(c(gz, gz), bytes = Inf),",
    "  threads = function() detectEncoding(x[1:1e5], threads = 4),",
    "  threaded_files = function() toUTF8File(rep(gz, 4), replicate(4, tempfile()), threads = 4))",
    # The first calls open the session's converters and compile the code.
    "for (f in calls) f()",
    "out <- list()",
    "for (name in names(calls)) {",
    "  c0 <- counts(); h0 <- heap()",
    "  cut <- storm(calls[[name]], if (name == 'toUTF8') 40 else 8)",
    "  c1 <- counts()",
    "  out[[name]] <- list(cut = cut, heap = heap() - h0,",
    "    detectors = c1[1:2] - c0[1:2], converters = c1[5:6] - c0[5:6])",
    "}",
    "save_result(out)"
  ), preload = faults)
  for (name in names(found)) {
    case <- found[[name]]
    expect_gt(case$cut, 0)
    # Each call leaked would keep megabytes of its result and strings.
    expect_lt(case$heap, 2^20)
    expect_identical(case$detectors[1], case$detectors[2], info = name)
    expect_identical(case$converters[1], case$converters[2], info = name)
  }
})

test_that("Ctrl-C and time limits during one long piece are raised in the call", {
  skip_on_cran()
  skip_on_os("windows")
  found <- interrupt_child(c(
    "set.seed(3)",
    "long <- as.raw(sample(128:255, 6e6, TRUE))",
    "big <- vapply(1:200, function(i) rawToChar(as.raw(sample(128:255, 2e5, TRUE))), '')",
    "limited <- function(expr) tryCatch({",
    "  setTimeLimit(elapsed = 0.5, transient = TRUE); expr; 'finished'",
    "}, error = conditionMessage, finally = setTimeLimit())",
    # detectEncoding() feeds each element whole; the other functions feed
    # long ones in pieces, and the detector often stops early on them.
    "long <- rawToChar(long)",
    "out <- list(detect_limit = limited(detectEncoding(long)),",
    "            convert_limit = limited(toUTF8(big, from = 'UTF-8', sub = 'byte')))",
    "ready()",
    "out$interrupt <- tryCatch({ detectEncoding(long); 'finished' },",
    "                          interrupt = function(e) 'caught')",
    "save_result(out)"
  ), after = 0.5)$found
  expect_identical(found$detect_limit, "reached elapsed time limit")
  expect_identical(found$convert_limit, "reached elapsed time limit")
  # Raised inside the call, so the caller's handler sees it.
  expect_identical(found$interrupt, "caught")
})
