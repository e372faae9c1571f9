# A short value alone (toUTF8(x, pool = FALSE), or a column of one distinct
# value) is read in the detector's answer unless another single-byte
# charset reads it as clearly more plausible text (src/short_value.h).
# detectEncoding() keeps naming what the detector names.

short_bytes <- function(text, charset) {
  bytes <- iconv(text, "UTF-8", charset)
  Encoding(bytes) <- "bytes"
  bytes
}

test_that("short values the detector misnames are read in the charset their letters say", {
  # The text, the charset it is written in, and what the detector names.
  cases <- list(
    list("\u0141\u00f3d\u017a, ulica \u017b\u00f3\u0142ta", "ISO-8859-2", "WINDOWS-1252"),
    list("P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148", "MAC-CENTRALEUROPE", "UTF-8"),
    list("\u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p", "MAC-CENTRALEUROPE", ""),
    list("\u0414\u043e\u0431\u044a\u0440 \u0434\u0435\u043d", "IBM855", "WINDOWS-1252"),
    list("Ma\u00f1ana se\u00f1or", "ISO-8859-1", "ISO-8859-10"),
    list("Sveiki, draugi, k\u0101 iet", "WINDOWS-1257", "IBM852")
  )
  for (case in cases) {
    bytes <- short_bytes(case[[1]], case[[2]])
    expect_identical(detectEncoding(bytes), case[[3]], info = case[[2]])
    got <- toUTF8(bytes, pool = FALSE)
    expect_identical(as.vector(got), case[[1]], info = case[[2]])
    # The charset it was read in reads the bytes as the text.
    expect_identical(as.vector(toUTF8(bytes, from = attr(got, "from"))), case[[1]],
                     info = case[[2]])
    # A column of that one value (repeated) is read the same way, and so
    # are the same bytes given raw.
    expect_identical(toUTF8(rep(bytes, 3)), toUTF8(rep(bytes, 3), pool = FALSE), info = case[[2]])
    expect_identical(as.vector(toUTF8(list(charToRaw(bytes)), pool = FALSE)), case[[1]],
                     info = case[[2]])
  }
})

test_that("the detector's answer is kept when another charset reads the value alike", {
  # Text, its charset, and the detector's answer, which reads the same text.
  cases <- list(
    list("Gr\u00fc\u00dfe aus K\u00f6ln", "ISO-8859-15", "ISO-8859-1"),
    list("\u0395\u03c5\u03c7\u03b1\u03c1\u03b9\u03c3\u03c4\u03ce \u03c0\u03bf\u03bb\u03cd", "WINDOWS-1253", "ISO-8859-7"),
    list("\u015eeker ve s\u00fct", "WINDOWS-1254", "ISO-8859-9"),
    list("Pros\u00edm, d\u011bkuji", "ISO-8859-2", "WINDOWS-1250")
  )
  for (case in cases) {
    bytes <- short_bytes(case[[1]], case[[2]])
    got <- toUTF8(bytes, pool = FALSE)
    expect_identical(as.vector(got), case[[1]], info = case[[2]])
    expect_identical(attr(got, "from"), case[[3]], info = case[[2]])
    expect_identical(attr(toUTF8(bytes), "from"), case[[3]], info = case[[2]])
  }
})

test_that("a value too long to be short is named as a file of its bytes is", {
  # Mac Central European: as long text the value is not weighed as a short
  # value but judged as toUTF8File() judges a file of the same bytes (the
  # detector names none for it).
  text <- "\u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p"
  piece <- short_bytes(text, "MAC-CENTRALEUROPE")
  long <- paste(rep(piece, 16), collapse = " ")
  expect_gt(nchar(long, type = "bytes"), 256)
  path <- tempfile()
  writeBin(charToRaw(long), path)
  file <- toUTF8File(path, tempfile())
  got <- toUTF8(long, pool = FALSE)
  expect_identical(attr(got, "from"), attr(file, "from"))
  expect_identical(as.vector(got), paste(rep(text, 16), collapse = " "))
  unlink(c(path, file))
})
