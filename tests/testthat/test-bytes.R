# detectRawEncoding(): the same answers as detectEncoding() for bytes a
# string can hold, Unicode layouts for bytes with NUL, and its arguments.

test_that("bytes without NUL get exactly detectEncoding()'s answer", {
  set.seed(8)
  samples <- read_samples()$text
  random <- replicate(3000, as.raw(sample(255, sample(300, 1), TRUE)),
                      simplify = FALSE)
  fragments <- replicate(2000, {
    b <- charToRaw(sample(samples, 1))
    from <- sample(length(b), 1)
    b[from:min(length(b), from + sample(0:120, 1))]
  }, simplify = FALSE)
  ascii <- replicate(500, charToRaw(paste(sample(c(letters, " ", "~", "{"),
                                                  sample(40, 1), TRUE),
                                           collapse = "")), simplify = FALSE)
  bytes <- c(random, fragments, ascii, lapply(samples, charToRaw))
  strings <- vapply(bytes, rawToChar, character(1))
  expect_identical(detectRawEncoding(bytes), detectEncoding(strings))
  # A single raw vector is one element.
  expect_identical(detectRawEncoding(bytes[[1]]), detectEncoding(strings[1]))
})

test_that("UTF-16 and UTF-32 are named so that iconv() gives the text back", {
  texts <- unicode_texts()
  cases <- expand.grid(form = c("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"),
                       mark = c(FALSE, TRUE), script = names(texts),
                       stringsAsFactors = FALSE)
  # With a byte-order mark, the name under which iconv() reads the mark.
  cases$expected <- ifelse(cases$mark, substr(cases$form, 1, 6), cases$form)
  bytes <- unname(Map(function(form, mark, script) {
    unicode_bytes(texts[[script]], form, mark)
  }, cases$form, cases$mark, cases$script))
  answers <- detectRawEncoding(bytes)
  expect_identical(answers, cases$expected)
  decoded <- mapply(function(b, from) iconv(list(b), from, "UTF-8"),
                    bytes, answers, USE.NAMES = FALSE)
  expect_identical(decoded, unname(texts[cases$script]))
})

test_that("the Unicode layout of bytes with NUL is judged case by case", {
  le <- function(...) as.raw(c(...))
  cases <- list(
    # form recognised from where NUL falls
    list(le(0x41, 0x00), "UTF-16LE"),
    list(le(0x00, 0x41), "UTF-16BE"),
    list(le(0x41, 0x00, 0x00, 0x00), "UTF-32LE"),
    list(le(0x00, 0x00, 0x00, 0x41), "UTF-32BE"),
    # a surrogate pair (U+1F600) and a code point in plane 1 of UTF-32
    list(le(0x3d, 0xd8, 0x00, 0xde, 0x20, 0x00, 0x41, 0x00), "UTF-16LE"),
    list(le(0x00, 0xf6, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00), "UTF-32LE"),
    # cut at an arbitrary byte: the incomplete last unit is ignored
    list(le(0x48, 0x00, 0x69, 0x00, 0x21), "UTF-16LE"),
    list(le(0x48, 0x00, 0x69, 0x00, 0x3d, 0xd8), "UTF-16LE"),
    list(le(0x48, 0x00, 0x00, 0x00, 0x69, 0x00), "UTF-32LE"),
    # not text: lone surrogates, U+0000, controls, private use, NUL bytes
    # on both sides alike
    list(le(0x00, 0xdc, 0x41, 0x00), ""),
    list(le(0x3d, 0xd8, 0x41, 0x00), ""),
    list(le(0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0x43, 0x00), ""),
    list(le(0x41, 0x00, 0x01, 0x00, 0x42, 0x00, 0x43, 0x00), ""),
    list(le(0x41, 0x00, 0x00, 0xe0, 0x42, 0x00), ""),
    list(le(0x00, 0xff, 0xff, 0x00), ""),
    list(le(0x00), ""),
    list(le(0x00, 0x00), ""),
    # byte-order marks
    list(le(0xff, 0xfe, 0x41, 0x00), "UTF-16"),
    list(le(0xfe, 0xff, 0x00, 0x41), "UTF-16"),
    list(le(0xff, 0xfe, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00), "UTF-32"),
    list(le(0x00, 0x00, 0xfe, 0xff, 0x00, 0x00, 0x00, 0x41), "UTF-32"),
    # a mark followed by what is no text in its order (beyond U+10FFFF,
    # a control character)
    list(le(0x00, 0x00, 0xfe, 0xff, 0x00, 0x11, 0x00, 0x00), ""),
    list(le(0xff, 0xfe, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00), ""),
    list(le(0xfe, 0xff, 0x41, 0x00, 0x00, 0x01), "")
  )
  bytes <- lapply(cases, `[[`, 1)
  expected <- vapply(cases, `[[`, "", 2)
  got <- detectRawEncoding(bytes)
  for (k in seq_along(cases)) {
    expect_identical(got[k], expected[k],
                     info = paste(as.character(bytes[[k]]), collapse = " "))
  }
})

test_that("binary data with NUL gets the empty name", {
  set.seed(9)
  png <- as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00,
                  0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x01, 0x00,
                  0x00, 0x00, 0x01, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00))
  gz <- tempfile(fileext = ".gz")
  con <- gzfile(gz, "wb")
  writeLines(read_samples()$text, con)
  close(con)
  binary <- list(
    png = png,
    gzip = readBin(gz, "raw", file.size(gz)),
    zlib = memCompress(charToRaw(paste(read_samples()$text, collapse = "")),
                       "gzip"),
    xz = memCompress(charToRaw(paste(read_samples()$text, collapse = "")),
                     "xz"),
    random = as.raw(sample(0:255, 4096, TRUE)),
    random_short = as.raw(c(sample(0:255, 255, TRUE), 0)),
    # 8-bit text padded with NUL, as in fixed-width records
    padded = c(charToRaw(iconv("caf\u00e9", "UTF-8", "latin1")), raw(4)),
    r_session = serialize(list(1, "a"), NULL)
  )
  expect_true(all(vapply(binary, function(b) any(b == 0), NA)))
  expect_identical(detectRawEncoding(binary),
                   setNames(rep("", length(binary)), names(binary)))
})

test_that("names are kept, NULL gives NA and empty bytes give ''", {
  x <- list(a = charToRaw("abc"), b = NULL, c = raw(0),
            d = charToRaw(enc2utf8("caf\u00e9 \u00e0 la plage")))
  expect_identical(detectRawEncoding(x),
                   c(a = "ASCII", b = NA, c = "", d = "UTF-8"))
  expect_identical(detectRawEncoding(list()), character())
  expect_null(names(detectRawEncoding(unname(x))))
  # A list with a class of its own, as database binary columns come.
  blob <- structure(unname(x), class = c("blob", "list"))
  expect_identical(detectRawEncoding(blob), c("ASCII", NA, "", "UTF-8"))
})

test_that("anything but raw vectors is refused with a lorvane_error", {
  cases <- list(
    list(quote(detectRawEncoding("abc")), "`x` must be a raw vector or a list of raw vectors, not a character vector."),
    list(quote(detectRawEncoding(NULL)), "`x` must be a raw vector or a list of raw vectors, not NULL."),
    list(quote(detectRawEncoding(data.frame(a = 1))), "`x` must be a raw vector or a list of raw vectors, not a data frame."),
    list(quote(detectRawEncoding(list(raw(1), NULL, "abc", 1))), "`x[[3]]` must be a raw vector or NULL, not a character vector."),
    list(quote(detectRawEncoding(list(raw(1), list(raw(1))))), "`x[[2]]` must be a raw vector or NULL, not a list.")
  )
  for (case in cases) {
    err <- tryCatch(eval(case[[1]]), error = identity)
    expect_s3_class(err, "lorvane_error")
    expect_identical(class(err), c("lorvane_error", "error", "condition"))
    expect_identical(conditionMessage(err), case[[2]])
  }
})
