# A preloaded stand-in for uchardet makes the detector fail in each way it
# can; every fault must reach R as an error, leak no detector and leave the
# session working.

test_that("detector faults become R errors and every detector is freed", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD")
  faults <- build_native("uchardet_faults")
  found <- run_child(c(
    # Already loaded by the preload; this makes its controls callable.
    sprintf("dyn.load(%s)", deparse(faults)),
    "catch <- function(expr) tryCatch({ expr; NULL }, error = function(e)",
    "  list(message = conditionMessage(e), class = class(e)))",
    "inject <- function(mode, at = 0L) .Call('faults_set', mode, at)",
    # Distinct values: each element is fed to the detector.
    "x <- paste(c('abc', '\\u00e9t\\u00e9 \\u00e0 la plage', ''), 1:1200)",
    "out <- list(baseline = detectEncoding(x))",
    "inject(1L); out$no_detector <- catch(detectEncoding(x))",
    "inject(0L); out$after_no_detector <- detectEncoding(x)",
    "inject(2L, 600L); out$feed_fails <- catch(detectEncoding(x))",
    "inject(0L); out$after_feed_fails <- detectEncoding(x)",
    "inject(3L, 600L); out$feed_throws <- catch(detectEncoding(x))",
    "inject(0L); out$after_feed_throws <- detectEncoding(x)",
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

  expect_identical(found$baseline[1:3], c("ASCII", "UTF-8", "ASCII"))
  for (after in c("after_no_detector", "after_feed_fails",
                  "after_feed_throws")) {
    expect_identical(found[[after]], found$baseline, info = after)
  }
  # Six detectors were made (all calls but the one whose creation failed)
  # and each of them was freed.
  expect_identical(found$counts[1:2], c(6, 6))
})

test_that("a bare string object is taken as a one-element vector", {
  skip_on_cran()
  helper <- build_native("uchardet_faults")
  dyn.load(helper, local = TRUE)
  on.exit(dyn.unload(helper))
  charsxp <- function(s) .Call("first_charsxp", s, PACKAGE = "uchardet_faults")
  expect_identical(typeof(charsxp("abc")), "char")
  expect_identical(detectEncoding(charsxp("\u00e9t\u00e9 \u00e0 la plage")),
                   "UTF-8")
  expect_identical(detectEncoding(charsxp("abc")), "ASCII")
})
