# A preloaded stand-in for uchardet makes the detector fail in each way it
# can; every fault must reach R as an error, leak no detector and leave the
# session working.

test_that("detector faults become R errors and every detector is freed", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD")
  faults <- build_native("interposer")
  found <- run_child(c(
    # Already loaded by the preload; this makes its controls callable.
    sprintf("dyn.load(%s)", deparse(faults)),
    "catch <- function(expr) tryCatch({ expr; NULL }, error = function(e)",
    "  list(message = conditionMessage(e), class = class(e)))",
    "inject <- function(mode, at = 0L) .Call('faults_set', mode, at)",
    # Distinct values that are not plain ASCII: each element is fed to the
    # detector, so feed 600 is element 600.
    "x <- paste(c('caf\\u00e9', '\\u00e9t\\u00e9 \\u00e0 la plage', '\\u00fcber'), 1:1200)",
    "out <- list(baseline = detectEncoding(x))",
    "inject(1L); out$no_detector <- catch(detectEncoding(x))",
    "inject(0L); out$after_no_detector <- detectEncoding(x)",
    "inject(2L, 600L); out$feed_fails <- catch(detectEncoding(x))",
    "inject(0L); out$after_feed_fails <- detectEncoding(x)",
    "inject(3L, 600L); out$feed_throws <- catch(detectEncoding(x))",
    "inject(0L); out$after_feed_throws <- detectEncoding(x)",
    # The same on four worker threads, where a worker meets the fault.
    "inject(1L); out$threads_no_detector <- catch(detectEncoding(x, threads = 4))",
    "inject(2L, 600L); out$threads_feed_fails <- catch(detectEncoding(x, threads = 4))",
    "inject(3L, 600L); out$threads_feed_throws <- catch(detectRawEncoding(lapply(x, charToRaw), threads = 4))",
    "inject(0L); out$threads_after <- detectEncoding(x, threads = 4)",
    "out$counts <- .Call('faults_counts')",
    "save_result(out)"
  ), preload = faults)

  std_error <- function(type) c(type, "C++Error", "error", "condition")
  expect_identical(found$no_detector,
                   list(message = "std::bad_alloc",
                        class = std_error("std::bad_alloc")))
  expect_identical(found$feed_fails,
                   list(message = "the charset detector failed on element 600",
                        class = std_error("std::runtime_error")))
  expect_identical(found$feed_throws$class, std_error("std::bad_alloc"))

  expect_false(any(found$baseline %in% c("", "ASCII")))
  for (after in c("after_no_detector", "after_feed_fails",
                  "after_feed_throws")) {
    expect_identical(found[[after]], found$baseline, info = after)
  }
  expect_identical(found$threads_no_detector$message, "not enough memory")
  expect_match(found$threads_feed_fails$message, "^the charset detector failed on element [0-9]+$")
  expect_identical(found$threads_feed_throws$message, "not enough memory")
  expect_identical(found$threads_after, found$baseline)
  # Every detector made was freed, on one thread and on four.
  expect_gt(found$counts[1], 6)
  expect_identical(found$counts[1], found$counts[2])
})

test_that("a worker's fault ends the call even before the other workers wake", {
  # On one core, the worker that meets the fault stops the batch while the
  # others have not yet woken for it; they must still take it and leave it,
  # or R's thread waits for them for ever.
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD")
  faults <- build_native("interposer")
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    "parallel::mcaffinity(parallel::mcaffinity()[1])",
    "inject <- function(mode, at = 0L) .Call('faults_set', mode, at)",
    "x <- paste(c('caf\\u00e9', '\\u00fcber'), 1:1200)",
    "message_of <- function(expr) tryCatch({ expr; '' }, error = conditionMessage)",
    "out <- character()",
    "for (i in 1:40) {",
    "  inject(3L, 600L); out <- c(out, message_of(detectRawEncoding(lapply(x, charToRaw), threads = 4)))",
    "  inject(1L); out <- c(out, message_of(detectEncoding(x, threads = 4)))",
    "}",
    "inject(0L)",
    "save_result(list(messages = unique(out), after = detectEncoding(x, threads = 4),",
    "                 alone = detectEncoding(x)))"
  ), preload = faults, timeout = 120)
  expect_setequal(found$messages, "not enough memory")
  expect_identical(found$after, found$alone)
})

test_that("a bare string object is taken as a one-element vector", {
  skip_on_cran()
  helper <- build_native("interposer")
  dyn.load(helper, local = TRUE)
  on.exit(dyn.unload(helper))
  charsxp <- function(s) .Call("first_charsxp", s, PACKAGE = "interposer")
  expect_identical(typeof(charsxp("abc")), "char")
  expect_identical(detectEncoding(charsxp("\u00e9t\u00e9 \u00e0 la plage")),
                   "UTF-8")
  expect_identical(detectEncoding(charsxp("abc")), "ASCII")
})

test_that("R errors in the middle of a call free all it holds", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD and /proc")
  faults <- build_native("interposer")
  # Address-space limits and the sanitizers' shadow memory do not mix.
  sanitized <- grepl("asan", Sys.getenv("LD_PRELOAD"))
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    sprintf("sanitized <- %s", sanitized),
    "detectors <- function() .Call('faults_counts')[1:2]",
    # Bytes R's heap holds after a full collection.
    "heap <- function() { g <- gc(); sum(g[, 'used'] * c(56, 8)) }",
    "catch <- function(expr) tryCatch(expr, error = function(e)",
    "  list(message = conditionMessage(e), class = class(e)))",
    "out <- list()",

    # as.character() methods that return something other than strings.
    "as.character.evil_int <- function(x, ...) unclass(x)",
    "as.character.evil_list <- function(x, ...) as.list(unclass(x))",
    "evil_int <- structure(seq_len(1e5), class = 'evil_int')",
    "evil_list <- structure(seq_len(1e5), class = 'evil_list')",
    "refuse <- function() {",
    "  out$evil_int <<- catch(detectEncoding(evil_int))",
    "  out$evil_list <<- catch(detectEncoding(evil_list))",
    "}",
    # The first calls compile and cache the methods; a leak grows with
    # every call.
    "for (i in 1:5) refuse()",
    "h0 <- heap()",
    "for (i in 1:50) refuse()",
    "out$evil_growth <- heap() - h0",

    # A time limit that runs out mid-call is R's time-limit error.
    "set.seed(2)",
    "slow <- replicate(3000, rawToChar(as.raw(sample(128:255, 2048, TRUE))))",
    "out$time_limit <- tryCatch({",
    "  setTimeLimit(elapsed = 0.5, transient = TRUE)",
    "  detectEncoding(slow)",
    "}, error = function(e) list(caught = 'error', message = conditionMessage(e)),",
    "   interrupt = function(e) list(caught = 'interrupt'))",
    "setTimeLimit()",

    # A locked .Random.seed makes leaving the random-number scope fail.
    "rows <- paste('row', seq_len(2e5))",
    "set.seed(1); lockBinding('.Random.seed', globalenv())",
    "h0 <- heap()",
    "for (i in 1:20) out$locked <- catch(detectEncoding(rows))",
    "out$locked_growth <- heap() - h0",
    "unlockBinding('.Random.seed', globalenv())",
    "out$after_locked <- detectEncoding(rows[1:2])",

    # The result cannot be allocated: for a converted argument, and for a
    # compact vector R makes on demand.
    "if (!sanitized) {",
    "  vm <- function() { s <- grep('^VmSize:', readLines('/proc/self/status'), value = TRUE)",
    "                     as.numeric(gsub('[^0-9]', '', s)) * 1024 }",
    "  h0 <- heap()",
    "  x <- rep(NA, 3e7)", # as.character() of it needs 240 MB, so does the result
    "  .Call('faults_limit_address_space', vm() + 400e6)",
    "  out$no_memory <- catch(detectEncoding(x))",
    "  for (i in 1:5) out$no_memory_altrep <- catch(detectEncoding(as.character(seq_len(1e9))))",
    "  .Call('faults_limit_address_space', -1)",
    "  rm(x)",
    "  out$no_memory_growth <- heap() - h0",
    "}",
    "out$counts <- detectors()",
    "save_result(out)"
  ), preload = faults)

  refused <- list(message = "not compatible with STRSXP",
                  class = c("Rcpp::not_compatible", "C++Error", "error",
                            "condition"))
  expect_identical(found$evil_int, refused)
  expect_identical(found$evil_list, refused)
  expect_identical(found$time_limit,
                   list(caught = "error", message = "reached elapsed time limit"))
  expect_match(found$locked$message, "locked binding.*\\.Random\\.seed")
  expect_identical(found$after_locked, c("ASCII", "ASCII"))
  # A call's result or converted argument left behind would be 0.8 MB or
  # more each time.
  expect_lt(found$evil_growth, 2^20)
  expect_lt(found$locked_growth, 2^20)
  if (!sanitized) {
    expect_match(found$no_memory$message, "cannot allocate vector")
    expect_identical(found$no_memory$class,
                     c("simpleError", "error", "condition"))
    expect_match(found$no_memory_altrep$message, "cannot allocate vector")
    expect_lt(found$no_memory_growth, 2^20)
  }
  # Every detector made was freed.
  expect_gt(found$counts[1], 0)
  expect_identical(found$counts[1], found$counts[2])
})

test_that("each charset takes the first converter name the platform knows", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD")
  faults <- build_native("interposer")
  sjis <- "\x95\x5c\x5c"
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    sprintf("sjis <- %s", deparse(sjis)),
    ".Call('faults_refuse', 'CP932')",
    "out <- list(next_name = toUTF8(sjis, from = 'SHIFT_JIS'))",
    ".Call('faults_refuse', c('CP932', 'WINDOWS-31J', 'SHIFT_JIS'))",
    "out$none <- tryCatch(toUTF8(sjis, from = 'Shift_JIS'), warning = conditionMessage)",
    "save_result(out)"
  ), preload = faults)
  # WINDOWS-31J is Windows' Shift_JIS too: the backslash stays a backslash.
  expect_identical(without_problems(found$next_name), "\u8868\\")
  expect_match(found$none, "element 1: no converter for Shift_JIS")
})

test_that("charset names given by users are not kept for the session", {
  skip_on_cran()
  found <- run_child(c(
    "heap <- function() { g <- gc(); sum(g[, 'used'] * c(56, 8)) }",
    "for (i in 1:100) suppressWarnings(toUTF8('abc', from = paste0('warm-', i)))",
    "h0 <- heap()",
    "for (i in 1:10000) suppressWarnings(toUTF8('abc', from = paste0('no-such-', i)))",
    "save_result(list(growth = heap() - h0))"
  ))
  # R symbols for 10,000 names took 12 MB.
  expect_lt(found$growth, 1e6)
})

test_that("no more bytes than the library can count reach the detector", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD and mkfifo")
  skip_if(available_memory() < 16e9, "needs 16 GB of free memory")
  skip_if(grepl("asan", Sys.getenv("LD_PRELOAD")), "too large under the sanitizers")
  faults <- build_native("interposer")
  fifo <- tempfile()
  system2("mkfifo", fifo)
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    sprintf("fifo <- %s", deparse(fifo)),
    "longest <- function() .Call('faults_counts')[4]",
    "utf8 <- charToRaw(enc2utf8(paste(rep('Stra\\u00dfe und Br\\u00fccke', 20), collapse = ' ')))",
    # The real answer for 4 GiB of UTF-8 (the library once saw 0 bytes).
    "x <- rep_len(utf8, 2^32)",
    ".Call('faults_set', 0L, 0L)",
    "out <- list(utf8 = detectRawEncoding(x), utf8_fed = longest())",
    "rm(x); invisible(gc())",
    # Past 4 GiB, as a raw vector and from a FIFO: only the longest piece
    # the library can count is handed to it (64 KiB of it forwarded).
    ".Call('faults_set', 4L, 0L)",
    "x <- rep_len(charToRaw('plain words '), 2^32 + 64)",
    "out$raw <- detectRawEncoding(x); out$raw_fed <- longest()",
    "rm(x); invisible(gc())",
    ".Call('faults_set', 4L, 0L)",
    "system(sprintf('yes plain words > %s 2>/dev/null &', fifo))",
    "Sys.sleep(0.2)",
    "out$fifo <- detectFileEncoding(fifo, bytes = 2^33); out$fifo_fed <- longest()",
    "save_result(out)"
  ), preload = faults)
  expect_identical(found$utf8, "UTF-8")
  # Judged in pieces between interrupt checks, none past what it counts.
  expect_gt(found$utf8_fed, 0)
  expect_lte(found$utf8_fed, 2^32 - 1)
  expect_identical(found$raw, "ASCII")
  expect_identical(found$raw_fed, 2^32 - 1)
  expect_identical(found$fifo, "ASCII")
  expect_identical(found$fifo_fed, 2^32 - 1)
})

test_that("short of memory: valid text converts or R says so, never NA", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs setrlimit and /proc")
  skip_if(grepl("asan", Sys.getenv("LD_PRELOAD")), "address-space limits break the sanitizers")
  faults <- build_native("interposer")
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    "vm <- function() { s <- grep('^VmSize:', readLines('/proc/self/status'), value = TRUE)",
    "                   as.numeric(gsub('[^0-9]', '', s)) * 1024 }",
    "x <- strrep('\\xe9t\\xe9 ', 2.5e7)",
    "outcomes <- character()",
    "for (room in c(150e6, 250e6, 350e6, 450e6)) {",
    "  .Call('faults_limit_address_space', vm() + room)",
    "  got <- tryCatch(toUTF8(x, from = 'latin1'), warning = function(w) 'warning',",
    "                  error = function(e) paste('error:', conditionMessage(e)))",
    "  .Call('faults_limit_address_space', -1)",
    "  outcomes <- c(outcomes, if (identical(as.vector(got), strrep('\\u00e9t\\u00e9 ', 2.5e7))) 'converted' else got)",
    "  rm(got); invisible(gc())",
    "}",
    "save_result(outcomes)"
  ), preload = faults)
  expect_false(any(found == "warning"))
  expect_true(all(found == "converted" | grepl("^error: .*(memory|allocate)", found)), info = paste(found, collapse = "; "))
  expect_true(any(found == "converted"))
})

test_that("a decompression bomb is held without doubling, or gets NA", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs setrlimit and /proc")
  skip_if(available_memory() < 4e9, "needs 4 GB of free memory")
  skip_if(grepl("asan", Sys.getenv("LD_PRELOAD")), "address-space limits break the sanitizers")
  faults <- build_native("interposer")
  bomb <- tempfile(fileext = ".gz")
  con <- gzfile(bomb, "wb")
  block <- raw(1e8)
  for (i in 1:8) writeBin(block, con)
  close(con)
  rm(block)
  ok <- tempfile()
  writeBin(charToRaw("plain words"), ok)
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    sprintf("bomb <- %s; ok <- %s", deparse(bomb), deparse(ok)),
    "status <- function(key) { s <- grep(paste0('^', key, ':'), readLines('/proc/self/status'), value = TRUE)",
    "                           as.numeric(gsub('[^0-9]', '', s)) * 1024 }",
    "before <- status('VmHWM')",
    "out <- list(answer = detectFileEncoding(bomb, bytes = Inf), peak = status('VmHWM') - before)",
    ".Call('faults_limit_address_space', status('VmSize') + 300e6)",
    "out$limited <- tryCatch(detectFileEncoding(c(ok, bomb, ok), bytes = Inf), warning = function(w)",
    "  list(value = suppressWarnings(detectFileEncoding(c(ok, bomb, ok), bytes = Inf)), message = conditionMessage(w)),",
    "  error = function(e) conditionMessage(e))",
    ".Call('faults_limit_address_space', -1)",
    # Reads cut short by a time limit leave nothing behind.
    "cut <- function() tryCatch({ setTimeLimit(elapsed = 0.3, transient = TRUE)",
    "  detectFileEncoding(bomb, bytes = Inf) }, error = conditionMessage, finally = setTimeLimit())",
    "out$cut <- cut(); invisible(gc()); rss <- status('VmRSS')",
    "for (i in 1:5) cut()",
    "invisible(gc()); out$cut_growth <- status('VmRSS') - rss",
    "save_result(out)"
  ), preload = faults)
  expect_identical(found$cut, "reached elapsed time limit")
  # Each buffer left behind would keep hundreds of MB.
  expect_lt(found$cut_growth, 50e6)
  # 800 MB of zeros: NUL bytes only, no text.
  expect_identical(found$answer, "")
  expect_lt(found$peak, 1.25 * 8e8)
  expect_identical(unname(without_problems(found$limited$value)), c("ASCII", NA, "ASCII"))
  expect_match(found$limited$message, "too large to hold in memory")
})

test_that("a raw element too long for an R string becomes NA", {
  skip_on_cran()
  skip_if(available_memory() < 8e9, "needs 8 GB of free memory")
  skip_if(grepl("asan", Sys.getenv("LD_PRELOAD")), "too large under the sanitizers")
  found <- run_child(c(
    "x <- list(rep_len(charToRaw('plain words '), 2^31), charToRaw('ok'))",
    "w <- NULL",
    "got <- withCallingHandlers(toUTF8(x), warning = function(cnd) {",
    "  w <<- conditionMessage(cnd); invokeRestart('muffleWarning') })",
    "save_result(list(got = got, warning = w))"
  ))
  expect_identical(without_problems(found$got), c(NA, "ok"))
  expect_match(found$warning, "element 1: too long for an R string")
})
