test_that("sentences in many charsets and languages get the right name", {
  samples <- read_samples()
  expect_gte(length(unique(samples$charset)), 10)
  expect_identical(detectEncoding(samples$text), samples$charset)
})

test_that("the detected names convert the samples back to the same text", {
  samples <- read_samples()
  utf8 <- mapply(iconv, samples$text, from = detectEncoding(samples$text),
                 to = "UTF-8", USE.NAMES = FALSE)
  expect_false(anyNA(utf8))
  expect_true(all(validUTF8(utf8)))
  # Every charset a language was written in must give the same text back.
  for (texts in split(utf8, samples$language)) {
    expect_identical(unique(texts), texts[1])
  }
})

test_that("UTF-8 text converted with iconv is recognised in each charset", {
  # Written here with escapes so the test file stays ASCII.
  russian <- paste(
    "\u0412\u0435\u0447\u0435\u0440\u043e\u043c \u043c\u044b \u0434\u043e\u043b\u0433\u043e",
    "\u0441\u0438\u0434\u0435\u043b\u0438 \u043d\u0430 \u0432\u0435\u0440\u0430\u043d\u0434\u0435",
    "\u0438 \u0441\u043b\u0443\u0448\u0430\u043b\u0438, \u043a\u0430\u043a \u0437\u0430",
    "\u0440\u0435\u043a\u043e\u0439 \u043b\u0430\u044e\u0442 \u0441\u043e\u0431\u0430\u043a\u0438."
  )
  cases <- c("UTF-8", "WINDOWS-1251", "KOI8-R", "IBM866", "IBM855",
             "MAC-CYRILLIC", "ISO-8859-5")
  converted <- vapply(cases, function(cs) iconv(russian, "UTF-8", cs),
                      character(1))
  expect_identical(detectEncoding(unname(converted)), cases)
})
