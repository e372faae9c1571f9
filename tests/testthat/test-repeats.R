# A value met again in the same call may reuse the answer already found for
# it; the answers must be exactly those of one-element calls, which never
# reuse anything.

alone <- function(x) vapply(x, detectEncoding, character(1), USE.NAMES = FALSE)

test_that("vectors full of repeats give the answers of one-element calls", {
  set.seed(5)
  samples <- read_samples()$text
  fragments <- vapply(1:300, function(k) {
    b <- charToRaw(sample(samples, 1))
    from <- sample(length(b), 1)
    rawToChar(b[from:min(length(b), from + sample(0:60, 1))])
  }, character(1))
  pool <- c(samples, fragments, "", NA)
  cases <- list(
    few_values = sample(pool[1:5], 20000, replace = TRUE),
    column = sample(pool, 50000, replace = TRUE),
    # More distinct values than the table has slots, each seen twice.
    thrashing = sample(rep(paste(sample(fragments, 30000, TRUE), 1:30000), 2)),
    runs = rep(pool, each = 7)
  )
  for (name in names(cases)) {
    x <- cases[[name]]
    expect_identical(detectEncoding(x), alone(x), info = name)
  }
})

test_that("the same bytes under different marks are separate values", {
  samples <- read_samples()
  text <- samples$text[samples$charset == "WINDOWS-1251"]
  marked <- vapply(c("unknown", "latin1", "UTF-8", "bytes"), function(m) {
    bytes_to_string(charToRaw(text), m)
  }, character(1), USE.NAMES = FALSE)
  x <- rep(c(marked, "abc"), 50)
  expect_identical(detectEncoding(x),
                   rep(c(rep("WINDOWS-1251", 4), "ASCII"), 50))
})

test_that("repeats in vectors R materialises on demand give the plain answers", {
  x <- as.character(rep(c(1.5, 1e6, -3), 2000))
  expect_identical(detectEncoding(x), alone(x))
  y <- as.character(rep(seq_len(300), 10))
  expect_identical(detectEncoding(y), detectEncoding(paste0(y)))
})

test_that("wrapped vectors reuse answers; vectors made on demand do not", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "needs LD_PRELOAD")
  faults <- build_native("interposer")
  found <- run_child(c(
    sprintf("dyn.load(%s)", deparse(faults)),
    # Counts the feeds of one call.
    "feeds <- function(x) { .Call('faults_set', 0L, 0L); r <- detectEncoding(x);",
    "  list(answers = r, feeds = .Call('faults_counts')[3]) }",
    "values <- c('caf\\u00e9 cr\\u00e8me', '\\u00fcber alles', '\\u00e9t\\u00e9')",
    "x <- setNames(rep(values, 2000), seq_len(6000))",
    "stripped <- x; attributes(stripped) <- NULL",
    "out <- list(plain = feeds(x), unname = feeds(unname(x)),",
    "            unclass = feeds(unclass(x)), stripped = feeds(stripped),",
    "            after_ascii = feeds(c(rep('plain words', 1000), x)),",
    "            deferred = feeds(as.character(rep(c(1.5, 2.5, 3.5), 2000))))",
    "save_result(out)"
  ), preload = faults)
  for (case in c("plain", "unname", "unclass", "stripped")) {
    expect_identical(found[[case]]$answers, rep(found$plain$answers[1:3], 2000),
                     info = case)
    # Three distinct values, each fed once.
    expect_identical(found[[case]]$feeds, 3, info = case)
  }
  # The table is first used after a thousand plain ASCII elements.
  expect_identical(found$after_ascii$answers,
                   c(rep("ASCII", 1000), found$plain$answers))
  expect_identical(found$after_ascii$feeds, 4)
  # Strings made on demand are not kept by the vector, so each is judged:
  # the first plain ASCII one is fed, the rest take its answer.
  expect_identical(found$deferred$answers, rep("ASCII", 6000))
  expect_identical(found$deferred$feeds, 1)
})
