test_that("answers are unchanged when R collects garbage at every allocation", {
  skip_on_cran()
  samples <- read_samples()$text
  inputs <- list(
    mixed = c(samples, "", NA, samples[3:1]),
    integer = 1:5,
    logical = c(TRUE, NA),
    double = c(1.5, NaN),
    complex = 1i,
    raw = as.raw(1:3),
    factor = factor(c(samples[2], "abc")),
    symbol = as.name("abc"),
    on_demand = as.character(1:50)
  )
  expected <- lapply(inputs, detectEncoding)
  on.exit(gctorture(FALSE))
  gctorture(TRUE)
  tortured <- lapply(inputs, detectEncoding)
  refused <- tryCatch(detectEncoding(list()), error = conditionMessage)
  gctorture(FALSE)
  expect_identical(tortured, expected)
  expect_identical(refused, "not compatible with STRSXP")
})
