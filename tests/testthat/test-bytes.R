# detectRawEncoding(): the same answers as detectEncoding() for bytes a
# string can hold, Unicode layouts for bytes with NUL, and its arguments.

test_that("bytes without NUL get detectEncoding()'s answer, when it reads them", {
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
  raw_names <- detectRawEncoding(bytes)
  detected <- detectEncoding(strings)
  # A name that cannot read the bytes ("UTF-8" for bytes that are not
  # UTF-8, a single-byte charset that leaves some of them undefined, an
  # ISO-8859 page that reads some as C1 controls) is judged again
  # (test-readable-names.R); every other answer is the same.
  converts <- function(names) {
    given <- ifelse(nzchar(names), names, "UTF-8")
    read <- suppressWarnings(toUTF8(bytes, from = given))
    !nzchar(names) | (!is.na(read) & !grepl("[\u0080-\u009f]", read))
  }
  changed <- raw_names != detected
  expect_gt(sum(changed), 0)
  expect_false(any(converts(detected)[changed]))
  expect_true(all(converts(raw_names)[changed]))
  expect_false(any(raw_names[changed] == "UTF-8"))
  # A single raw vector is one element.
  expect_identical(detectRawEncoding(bytes[[1]]), raw_names[1])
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
    list(le(0x41, 0x00, 0x42, 0x00), "UTF-16LE"),
    list(le(0x00, 0x41, 0x00, 0x42), "UTF-16BE"),
    list(le(0x41, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00), "UTF-32LE"),
    list(le(0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x42), "UTF-32BE"),
    # a surrogate pair (U+1F600) and a code point in plane 1 of UTF-32
    list(le(0x3d, 0xd8, 0x00, 0xde, 0x20, 0x00, 0x41, 0x00), "UTF-16LE"),
    list(le(0x00, 0xf6, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00), "UTF-32LE"),
    # cut at an arbitrary byte: the incomplete last unit is ignored
    list(le(0x48, 0x00, 0x69, 0x00, 0x21), "UTF-16LE"),
    list(le(0x48, 0x00, 0x69, 0x00, 0x3d, 0xd8), "UTF-16LE"),
    list(le(0x48, 0x00, 0x00, 0x00, 0x69, 0x00), "UTF-32LE"),
    # padded with NUL code units, as fixed-width fields are
    list(le(0x4e, 0x00, 0x6f, 0x00, 0x00, 0x00, 0x00, 0x00), "UTF-16LE"),
    # NUL only at the ends (a terminator, padding): the text between them;
    # one character of UTF-16 is that same character
    list(c(charToRaw("hello"), le(0x00)), "ASCII"),
    list(c(le(0x00), charToRaw("hello")), "ASCII"),
    list(le(0x41, 0x00), "ASCII"),
    list(le(0x00, 0x00, 0x00, 0x41), "ASCII"),
    # too few NUL bytes for their number to be UTF-16's evidence
    list(c(charToRaw("hello"), le(0x00), charToRaw("world")), ""),
    list(c(charToRaw(strrep("abcdefgh", 40)), le(0x00, 0x41, 0x00, 0x42)), ""),
    # not text: lone surrogates, U+0000, controls, private use,
    # noncharacters, NUL bytes on both sides alike
    list(le(0x41, 0x00, 0x00, 0xdc, 0x42, 0x00), ""),
    list(le(0x41, 0x00, 0x3d, 0xd8, 0x42, 0x00), ""),
    list(le(0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0x43, 0x00), ""),
    list(le(0x41, 0x00, 0x01, 0x00, 0x42, 0x00, 0x43, 0x00), ""),
    list(le(0x41, 0x00, 0x00, 0xe0, 0x42, 0x00), ""),
    list(le(0x41, 0x00, 0xff, 0xff, 0x42, 0x00), ""),
    list(le(0x41, 0x00, 0x00, 0x42, 0x43, 0x00, 0x00, 0x44), ""),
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

test_that("the caller's raw vector is never changed, whatever R wraps it in", {
  bytes <- charToRaw(strrep("ABCDEFGHIJKLMNOP", 4))
  latin1 <- charToRaw(iconv(strrep("Stra\u00dfe und Br\u00fccke, ", 8), "UTF-8", "latin1"))
  for (original in list(bytes, latin1)) {
    # unclass(), as.vector() and dropping an attribute make ALTREP wrappers
    # of 64 bytes or more around the same data.
    wrappers <- list(
      unclass = unclass(structure(original, class = "b")),
      as_vector = as.vector(structure(original, a = 1)),
      dropped = local({ y <- structure(original, a = 1); attr(y, "a") <- NULL; y })
    )
    expected <- detectRawEncoding(original)
    for (name in names(wrappers)) {
      x <- wrappers[[name]]
      answers <- vapply(1:3, function(i) detectRawEncoding(x), "")
      expect_identical(answers, rep(expected, 3), info = name)
      expect_identical(x, original, info = name)
      expect_identical(toUTF8(x), toUTF8(original), info = name)
      expect_identical(x, original, info = name)
    }
  }
})
