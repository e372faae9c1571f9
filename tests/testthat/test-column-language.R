# A column of one source whose values the detector names in several
# charsets of the same script is read in the charset whose readings make
# text of one language for the whole column (src/shared_charset.cpp,
# one_language_main(); src/short_value.h, OneLanguageFigure), not in one
# whose misread letters each belong to some language alone.

test_that("a column of one language is read in its own charset, not a same-script one", {
  # Fields of one text, its charset.
  cases <- list(
    list(c("Els ve\u00efns s'aj", ". La paci\u00e8ncia \u00e9", "s \u00e9s el m\u00e9s",
           "a cuinar b\u00e9, c", "mat\u00ed el meu av", "ls ve\u00efns s'ajuden a"), "ISO-8859-15"),
    list(c("r b\u00e9, comen", "elta. Tamb\u00e9", "ta estudia m\u00fasica al",
           "fred. Els ve\u00efns s"), "ISO-8859-15"),
    list(c("\u00f0. \u00deegar vi\u00f0", "vint\u00fdri, en gamla f", "er opi\u00f0 alla daga",
           "eri hana gla\u00f0a og", "nin og lesa \u00e6"), "WINDOWS-1252"),
    list(c("sitja b\u00f6rnin og", "i\u00f0 hvert einasta", "egar hafi\u00f0 er kyrrt",
           "ratt. \u00c1 morgnana g", "les dagbl\u00f6"), "WINDOWS-1252"),
    list(c("\u0109erizarboj kaj multa", "a radion \u011dis", "as pomarboj, \u0109er",
           "\u0135urnalon, \u0109okol"), "ISO-8859-3"),
    list(c("tukogus. Ta \u00fctleb,", "randal v\u00e4rsk", "saata. Turul m\u00fc\u00fcaks",
           "kogunevad s\u00f5brad l\u00f5", "verandal v\u00e4rsket", "ja t\u00f6\u00f6tab n\u00e4"),
         "WINDOWS-1252")
  )
  for (case in cases) {
    text <- case[[1]]
    x <- iconv(text, "UTF-8", case[[2]])
    Encoding(x) <- "bytes"
    got <- suppressWarnings(toUTF8(x))
    expect_identical(as.vector(got), text, info = text[1])
    # The name given reads every value as the text, in any order.
    name <- detectSharedEncoding(rev(x))
    expect_false(is.na(name), info = text[1])
    expect_identical(as.vector(toUTF8(x, from = name)), text, info = text[1])
  }
})
