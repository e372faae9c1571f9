test_that("an empty vector gives an empty character vector", {
  expect_identical(detectEncoding(character()), character())
  expect_identical(detectEncoding(integer()), character())
})

test_that("empty, missing and 7-bit strings get the names this detector uses", {
  cases <- data.frame(
    input = c("", NA, "NA", "plain 7-bit text", "1"),
    expected = c("", "ASCII", "ASCII", "ASCII", "ASCII"),
    stringsAsFactors = FALSE
  )
  expect_identical(detectEncoding(cases$input), cases$expected)
  expect_false(anyNA(detectEncoding(NA_character_)))
})

test_that("7-bit escape sequences name the escape-based charsets", {
  cases <- list(
    list(bytes = c(0x7e, 0x7b, 0x7e, 0x7d), expected = "HZ-GB-2312"),
    # ESC $ B ... ESC ( B: a JIS X 0208 run as in ISO-2022-JP mail.
    list(bytes = c(0x1b, 0x24, 0x42, 0x46, 0x7c, 0x4b, 0x5c, 0x1b, 0x28, 0x42),
         expected = "ISO-2022-JP"),
    # ESC $ ) C designator, SO, a KS X 1001 pair, SI: ISO-2022-KR.
    list(bytes = c(0x1b, 0x24, 0x29, 0x43, 0x0e, 0x31, 0x21, 0x0f),
         expected = "ISO-2022-KR")
  )
  for (case in cases) {
    expect_identical(detectEncoding(bytes_to_string(case$bytes)),
                     case$expected, info = case$expected)
  }
})

test_that("names and other attributes are not carried over", {
  x <- c(first = "abc", second = "\u00e9t\u00e9")
  expect_identical(detectEncoding(x), c("ASCII", "UTF-8"))
  m <- matrix(c("a", "b", "c", "d"), 2)
  expect_null(attributes(detectEncoding(m)))
})

test_that("the result strings carry no encoding mark", {
  expect_identical(Encoding(detectEncoding(c("abc", "\u00e9t\u00e9"))),
                   c("unknown", "unknown"))
})

test_that("the answer depends on the bytes alone, not on position or mark", {
  samples <- read_samples()
  target <- samples$text[samples$charset == "KOI8-R"]
  expected <- detectEncoding(target)
  others <- samples$text[samples$charset != "KOI8-R"]
  mixed <- c(others, target, rev(others), target, "", target)
  got <- detectEncoding(mixed)
  expect_identical(got[mixed == target], rep(expected, 3))
  marks <- c("unknown", "latin1", "UTF-8", "bytes")
  # Strings of 7-bit bytes cannot carry a mark, so only the others are tried.
  high <- vapply(samples$text, function(s) any(charToRaw(s) > as.raw(127)),
                 logical(1))
  for (text in samples$text[high]) {
    bytes <- charToRaw(text)
    marked <- vapply(marks, function(m) bytes_to_string(bytes, m),
                     character(1), USE.NAMES = FALSE)
    expect_identical(Encoding(marked), marks)
    expect_identical(detectEncoding(marked), rep(detectEncoding(text), 4))
  }
})
