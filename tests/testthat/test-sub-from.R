# What `sub` puts in place of invalid bytes, what `from` refuses, and which
# converter an explicit `from` name gets.

# Text with invalid bytes in several charsets: (bytes, charset, the bad
# bytes' hex codes in order, the text around them in UTF-8 with "%s" for
# each bad byte).
bad_inputs <- list(
  utf8 = list(bytes = as.raw(c(0x63, 0x61, 0x66, 0xe9, 0x20, 0xff)),
              from = "UTF-8", hex = c("e9", "ff"), around = "caf%s %s"),
  cp1252 = list(bytes = as.raw(c(0x4f, 0x4b, 0x81, 0x21)),
                from = "WINDOWS-1252", hex = "81", around = "OK%s!"),
  koi8 = list(bytes = c(iconv("\u041c\u0438\u0440", "UTF-8", "KOI8-R",
                              toRaw = TRUE)[[1]]),
              from = "KOI8-R", hex = character(), around = "\u041c\u0438\u0440"),
  euc_jp = list(bytes = c(iconv("\u65e5\u672c", "UTF-8", "EUC-JP",
                                toRaw = TRUE)[[1]], as.raw(0xff), charToRaw("x")),
                from = "EUC-JP", hex = "ff", around = "\u65e5\u672c%sx")
)

expected_text <- function(case, each) {
  if (!length(case$hex)) return(case$around)
  do.call(sprintf, c(list(case$around), as.list(each(case$hex))))
}

test_that("each `sub` form gives what its help says, in toUTF8() and toUTF8File()", {
  hex_code <- function(hex) paste0("<", hex, ">")
  as_text <- function(text) function(hex) rep(text, length(hex))
  # Each form and what it puts for a bad byte; only the three names of
  # iconv()'s forms are special, spelled as iconv() spells them.
  forms <- list(
    list("byte", hex_code), list("Unicode", hex_code), list("c99", hex_code),
    list("?", as_text("?")), list("", as_text("")),
    list("\ufffd", as_text("\ufffd")), list("unicode", as_text("unicode"))
  )
  for (name in names(bad_inputs)) {
    case <- bad_inputs[[name]]
    for (form in forms) {
      sub <- form[[1]]
      want <- expected_text(case, form[[2]])
      got <- without_problems(toUTF8(list(case$bytes), from = case$from, sub = sub))
      expect_identical(got, want, info = paste(name, sub))
      source <- tempfile()
      output <- tempfile()
      writeBin(case$bytes, source)
      # The call says how many bytes were replaced; that is not the point here.
      withCallingHandlers(
        toUTF8File(source, output, from = case$from, sub = sub),
        lorvane_warning = function(w) invokeRestart("muffleWarning"))
      expect_identical(readBin(output, "raw", 100), charToRaw(enc2utf8(want)),
                       info = paste("file", name, sub))
      unlink(c(source, output))
    }
    # Without `sub`, an element with invalid bytes becomes NA.
    if (length(case$hex)) {
      expect_warning(got <- toUTF8(list(case$bytes), from = case$from),
                     class = "lorvane_warning")
      expect_identical(without_problems(got), NA_character_, info = name)
    }
  }
})

test_that("an NA or empty `from` is named as such", {
  source <- tempfile()
  writeLines("plain", source)
  on.exit(unlink(source))
  cases <- list(
    list(quote(toUTF8("a", from = NA_character_)),
         "^`from` must be NULL or charset names, not NA: "),
    list(quote(toUTF8(c("a", "b"), from = c("UTF-8", NA))),
         "^`from` must be NULL or charset names, not NA \\(`from\\[2\\]`\\)"),
    list(quote(toUTF8File(source, tempfile(), from = NA_character_)),
         "^`from` must be NULL or charset names, not NA: "),
    list(quote(toUTF8File(c(source, source), c(tempfile(), tempfile()),
                          from = c("UTF-8", ""))),
         "^`from` must be NULL or charset names, not \"\" \\(`from\\[2\\]`\\)"),
    list(quote(toUTF8File(source, tempfile(), from = NA)),
         "^`from` must be NULL, one charset name or one per file \\(1\\), not a logical vector")
  )
  for (case in cases) {
    err <- tryCatch(eval(case[[1]]), error = identity)
    expect_s3_class(err, "lorvane_error")
    expect_match(conditionMessage(err), case[[2]], info = deparse(case[[1]]))
  }
})

test_that("explicit names: SHIFT_JIS reads as Windows writes it, SJIS as glibc does", {
  skip_if(is.na(iconv("a", "UTF-8", "SJIS")), "no SJIS converter here")
  # A glibc-made file: the wave dash U+301C, and a yen sign where the
  # writer meant one; the same lines written by Windows (CP932) hold a
  # backslash and U+FF5E.
  utf8 <- c("\u5348\u524d9\u6642\u301c12\u6642", "\u00a5500", "\u6771\u4eac")
  glibc <- iconv(utf8, "UTF-8", "SHIFT_JIS")
  expect_false(anyNA(glibc))
  cp932 <- c("\u5348\u524d9\u6642\uff5e12\u6642", "\\500", "\u6771\u4eac")
  for (name in c("SHIFT_JIS", "shift_jis")) {
    expect_identical(without_problems(toUTF8(glibc, from = name)), cp932, info = name)
  }
  expect_identical(without_problems(toUTF8(glibc, from = "SJIS")), utf8)
  expect_identical(without_problems(toUTF8(glibc, from = "SJIS")), iconv(glibc, "SHIFT_JIS", "UTF-8"))
  source <- tempfile()
  output <- tempfile()
  on.exit(unlink(c(source, output)))
  writeLines(glibc, source, useBytes = TRUE)
  toUTF8File(source, output, from = "SJIS")
  expect_identical(readLines(output, encoding = "UTF-8"), utf8)
})

test_that("a detected name given back in `from` converts as the default does", {
  samples <- read_samples()
  x <- samples$text
  expect_identical(without_problems(toUTF8(x, from = detectEncoding(x))),
                   without_problems(toUTF8(x, pool = FALSE)))
})
