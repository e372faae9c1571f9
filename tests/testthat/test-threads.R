# `threads`: the same answers on any number of threads.

random_bytes <- function(n, sizes = 1:300, values = 0:255) {
  lapply(seq_len(n), function(i) as.raw(sample(values, sample(sizes, 1), TRUE)))
}

test_that("every function gives one thread's answers on any number of threads", {
  set.seed(42)
  samples <- read_samples()
  texts <- c(samples$text, vapply(random_bytes(3000, values = 1:255), rawToChar, ""),
             rep(samples$text, 50), strrep("plain ascii ", 1:200),
             as.character(seq_len(2000)), "", NA)
  deferred <- as.character(seq_len(5e4) + 0.5) # made on demand (ALTREP)
  wrapped <- unname(setNames(texts, seq_along(texts)))
  raws <- c(random_bytes(2000), lapply(samples$text, charToRaw),
            lapply(unicode_texts(), unicode_bytes, form = "UTF-16LE"),
            list(NULL, raw(0), c(charToRaw("hello"), as.raw(0))))
  dir <- system.file("extdata", package = "Lorvane")
  files <- c(file.path(dir, samples$file), tempfile(), dir)
  for (threads in c(2L, 3L, 8L, 64L)) {
    info <- paste("threads =", threads)
    expect_identical(detectEncoding(texts, threads = threads), detectEncoding(texts), info = info)
    expect_identical(detectEncoding(deferred, threads = threads), detectEncoding(deferred), info = info)
    expect_identical(detectEncoding(wrapped, threads = threads), detectEncoding(wrapped), info = info)
    expect_identical(detectRawEncoding(raws, threads = threads), detectRawEncoding(raws), info = info)
    expect_identical(suppressWarnings(detectFileEncoding(files, threads = threads)),
                     suppressWarnings(detectFileEncoding(files)), info = info)
    outputs <- list(replicate(length(samples$file), tempfile()),
                    replicate(length(samples$file), tempfile()))
    one <- toUTF8File(file.path(dir, samples$file), outputs[[1]])
    many <- toUTF8File(file.path(dir, samples$file), outputs[[2]], threads = threads)
    expect_identical(attr(many, "from"), attr(one, "from"), info = info)
    expect_identical(unname(tools::md5sum(outputs[[2]])), unname(tools::md5sum(outputs[[1]])),
                     info = info)
  }
  # More threads than elements, and nothing at all.
  expect_identical(detectEncoding(character(), threads = 4L), character())
  expect_identical(detectRawEncoding(list(), threads = 4L), character())
})

test_that("the option and the environment variable set the default", {
  x <- c("caf\u00e9", "plain")
  withr::local_options(Lorvane.threads = 3L)
  expect_identical(detectEncoding(x), detectEncoding(x, threads = 1L))
  withr::local_options(Lorvane.threads = "many")
  expect_error(detectEncoding(x), class = "lorvane_error",
               regexp = "^`threads` must be a whole number of at least 1, not a character vector")
  skip_on_cran()
  skip_if(under_sanitizer("tsan"), "no child processes under ThreadSanitizer")
  found <- run_child("save_result(getOption('Lorvane.threads'))", env = "LORVANE_THREADS=6")
  expect_identical(found, 6)
})

test_that("bad `threads` values are refused naming the argument", {
  for (bad in list(0, -1, 1.5, NA, "2", c(2, 3), Inf, NULL)) {
    for (f in list(function(t) detectEncoding("a", threads = t),
                   function(t) detectRawEncoding(raw(1), threads = t),
                   function(t) detectFileEncoding(tempfile(), threads = t),
                   function(t) toUTF8File(tempfile(), tempfile(), threads = t))) {
      err <- tryCatch(f(bad), error = identity)
      expect_s3_class(err, "lorvane_error")
      expect_match(conditionMessage(err), "^`threads` must be", info = deparse(bad))
    }
  }
})
