test_that("a long vector gives the same answers as one-element calls", {
  set.seed(20261222)
  samples <- read_samples()$text
  random_string <- function() {
    switch(sample(3, 1),
      # random bytes, any value but NUL
      rawToChar(as.raw(sample(255, sample(1:200, 1), replace = TRUE))),
      # a slice of a real sample text, cut at an arbitrary byte
      {
        b <- charToRaw(sample(samples, 1))
        from <- sample(length(b), 1)
        rawToChar(b[from:min(length(b), from + sample(0:150, 1))])
      },
      # plain 7-bit text
      paste(sample(c(letters, " "), sample(0:40, 1), TRUE), collapse = ""))
  }
  x <- replicate(5000, random_string())
  one_by_one <- vapply(x, detectEncoding, character(1), USE.NAMES = FALSE)
  expect_identical(detectEncoding(x), one_by_one)
  # The mix really exercises the detector: many different answers.
  expect_gt(length(unique(one_by_one)), 10)
})

test_that("vectors R materialises on demand give the same answers", {
  x <- as.character(seq_len(20000))
  expect_identical(detectEncoding(x), rep("ASCII", 20000))
  y <- as.character(c(1.5, 2.25, 3))
  expect_identical(detectEncoding(y), rep("ASCII", 3))
})
