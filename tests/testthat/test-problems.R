# Failures: one short warning per call, every one kept on the result as
# attr(, "problems").

# Texts in several languages as UTF-8, each with a byte no UTF-8 holds
# (0xFF) put after its first three characters; `at` is its offset.
bad_texts <- function() {
  texts <- c("Gr\u00fc\u00dfe aus K\u00f6ln", "\u0412\u0435\u0447\u0435\u0440\u043e\u043c",
             "\u6628\u65e5\u306e\u5348\u5f8c", "\u05e9\u05dc\u05d5\u05dd",
             "\u00e9t\u00e9 \u00e0 la c\u00f4te", "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1")
  utf8 <- enc2utf8(texts)
  cut <- vapply(utf8, function(t) nchar(substr(t, 1, 3), "bytes"), 0, USE.NAMES = FALSE)
  x <- vapply(utf8, function(t) {
    rawToChar(c(charToRaw(substr(t, 1, 3)), as.raw(0xff), charToRaw(substring(t, 4))))
  }, "", USE.NAMES = FALSE)
  list(x = x, at = cut)
}

test_that("toUTF8() keeps each element's failure, the same however it runs", {
  bad <- bad_texts()
  x <- c("fine", bad$x, NA, "", bad$x[1])
  expected <- data.frame(index = c(2:7, 10L), reason = "invalid in UTF-8",
                         offset = as.numeric(c(bad$at, bad$at[1])))
  for (threads in c(1L, 3L)) {
    expect_warning(got <- toUTF8(x, from = "UTF-8", threads = threads),
                   paste0("^7 elements could not be converted and became NA: element 2: ",
                          "invalid in UTF-8 at byte ", bad$at[1], "; element 3: "))
    expect_identical(attr(got, "problems"), expected, info = threads)
    expect_identical(sum(is.na(got)), 8L)
  }
  # Judged (pooled or alone): the elements are the same whatever the
  # charset they were judged to be in.
  raws <- list(charToRaw("fine"),
               as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d)))
  for (pool in c(TRUE, FALSE)) {
    expect_warning(got <- toUTF8(rep(raws, 3), pool = pool), "no charset found")
    expect_identical(attr(got, "problems")$index, c(2L, 4L, 6L), info = pool)
  }
  # Nothing failed: no attribute.
  expect_null(attr(toUTF8(c(a = "fine", b = "caf\u00e9")), "problems"))
  expect_identical(names(attributes(toUTF8(c(a = "fine")))), c("names", "from"))
})

test_that("a data frame's problems name the column and the row", {
  bad <- bad_texts()
  df <- data.frame(id = 1:3, text = c("ok", bad$x[2], bad$x[3]),
                   f = factor(c(bad$x[1], "ok", bad$x[1])), stringsAsFactors = FALSE)
  got <- only_warning(toUTF8(df, from = "UTF-8"))
  expect_match(got$message, "^4 elements could not be converted and became NA: `text` row 2: ")
  expect_identical(attr(got$value, "problems"),
                   data.frame(column = c("text", "text", "f", "f"), index = c(2L, 3L, 1L, 3L),
                              reason = "invalid in UTF-8",
                              offset = as.numeric(bad$at[c(2, 3, 1, 1)])))
  expect_identical(got$value$f, factor(c(NA, "ok", NA)))
  expect_null(attr(toUTF8(df[2, "id", drop = FALSE]), "problems"))
})

test_that("many failures give one short warning, the rest on the result", {
  bad <- bad_texts()
  x <- rep(bad$x, 50)
  got <- only_warning(toUTF8(x, from = rep_len(c("UTF-8", "no-such-charset"), 300)))
  expect_lt(nchar(got$message), 400)
  expect_match(got$message, "^300 elements .*; and 297 more\\. See `attr\\(<result>, \"problems\"\\)`")
  problems <- attr(got$value, "problems")
  expect_identical(problems$index, seq_along(x))
  expect_identical(problems$reason,
                   rep(c("invalid in UTF-8", "no converter for no-such-charset"), 150))

  missing <- file.path(tempfile("gone"), sprintf("file-%02d-%s.txt", 1:25, strrep("x", 40)))
  got <- only_warning(detectFileEncoding(missing))
  expect_lt(nchar(got$message), 500)
  expect_match(got$message, "^25 files could not be read and got NA: .*; and 22 more\\. See ")
  expect_identical(attr(got$value, "problems"),
                   data.frame(index = 1:25, path = missing, reason = "No such file or directory"))
  dir <- system.file("extdata", package = "Lorvane")
  expect_null(attributes(detectFileEncoding(file.path(dir, "german.utf-8.txt"))))
})

test_that("toUTF8File() keeps each file's problem, and names an output it cannot write", {
  folder <- tempfile()
  dir.create(folder)
  bad <- bad_texts()
  paths <- file.path(folder, sprintf("in-%d.txt", seq_along(bad$x)))
  for (k in seq_along(paths)) writeBin(charToRaw(paste0("line one\n", bad$x[k], "\n")), paths[k])
  good <- file.path(folder, "good.txt")
  writeLines("fine", good)
  nowhere <- file.path(tempfile("no-folder"), "out.txt")
  outputs <- c(file.path(folder, sprintf("out-%d.txt", seq_along(paths))), nowhere,
               file.path(folder, "good-out.txt"))
  got <- only_warning(toUTF8File(c(paths, good, good), outputs, from = "UTF-8"))
  expect_identical(as.vector(got$value), c(rep(NA, 7), outputs[8]))
  # The warning names the output that cannot be written, not the input.
  expect_match(got$message, "^7 files were not converted and got NA: ")
  problems <- attr(got$value, "problems")
  expect_identical(problems$index, 1:7)
  expect_identical(problems$path, c(paths, good))
  expect_identical(problems$output, outputs[1:7])
  expect_identical(problems$reason[1:6], rep("invalid in UTF-8", 6))
  expect_identical(problems$offset[1:6], 9 + bad$at)
  expect_identical(problems$line[1:6], rep(2, 6))
  expect_match(problems$reason[7], "output's folder: No such file or directory")
  one <- only_warning(toUTF8File(good, nowhere, from = "UTF-8"))
  expect_match(one$message, nowhere, fixed = TRUE)
  expect_false(grepl(good, one$message, fixed = TRUE))
  # Nothing wrong: only "from".
  out <- toUTF8File(good, tempfile())
  expect_identical(names(attributes(out)), "from")
})
