# uchardet 0.0.7 names some short texts "UTF-8" although their bytes are
# not valid UTF-8. detectEncoding() passes the detector's answer on; the
# package's own judgements give a name that reads the bytes.

misnamed_texts <- c(
  # Ukrainian, Belarusian, Russian, Bulgarian, Serbian: many short texts, of
  # which the detector misnames those below (as it may for others).
  "Він читає книжку", "Мій брат працює лікарем", "Мінск — сталіца Беларусі",
  "Дід і баба жили", "Ліс шумить вночі", "Ріка тече повільно", "Тім грає у футбол",
  "Пісок на березі", "Він і вона", "Дім на горі", "Він має рацію", "Жінка співає пісню",
  "Сіль і хліб", "Її мати вчителька", "Ці люди дуже добрі", "Ми разом",
  "Москва — столица России", "Съешь ещё этих булок", "Здравей, как си?",
  "Добро јутро, пријатељи", "Дзякуй за дапамогу")

test_that("a name that cannot read the bytes is judged again", {
  legacy <- iconv(misnamed_texts, "UTF-8", "WINDOWS-1251")
  misnamed <- detectEncoding(legacy) == "UTF-8"
  # The fixture holds the fault: at least a few are named UTF-8 by the
  # detector, and detectEncoding() keeps saying so.
  expect_gte(sum(misnamed), 10)
  expect_false(any(validUTF8(legacy[misnamed])))
  legacy <- legacy[misnamed]
  truth <- misnamed_texts[misnamed]
  raw <- lapply(legacy, charToRaw)
  for (threads in c(1L, 2L)) {
    names <- detectRawEncoding(raw, threads = threads)
    expect_false(any(names %in% c("UTF-8", "", NA)))
    converted <- mapply(function(r, cs) toUTF8(r, from = cs), raw, names)
    expect_false(anyNA(converted))
    # Alone, every one converts (most of them right: a three-word text
    # can read as well in WINDOWS-1250).
    alone <- toUTF8(legacy, pool = FALSE, threads = threads)
    expect_false(anyNA(alone))
    expect_gte(mean(alone == truth), 0.9)
    # As a column, all right.
    expect_identical(without_problems(toUTF8(legacy, threads = threads)), truth)
    expect_identical(detectSharedEncoding(legacy, threads = threads), "WINDOWS-1251")
  }
  expect_identical(unique(detectEncoding(legacy)), "UTF-8")

  # Files: detectFileEncoding() and toUTF8File().
  path <- tempfile(fileext = ".txt")
  on.exit(unlink(path))
  writeBin(raw[[2]], path)
  expect_identical(detectFileEncoding(path), "WINDOWS-1251")
  out <- tempfile(fileext = ".txt")
  on.exit(unlink(out), add = TRUE)
  toUTF8File(path, out)
  expect_identical(readLines(out, encoding = "UTF-8", warn = FALSE), truth[2])
})

test_that("random high bytes named UTF-8 get a name that decodes them", {
  set.seed(22)
  bytes <- lapply(1:300, function(i) as.raw(sample(128:255, sample(3:30, 1), TRUE)))
  strings <- vapply(bytes, rawToChar, "")
  misnamed <- detectEncoding(strings) == "UTF-8"
  expect_gte(sum(misnamed), 20)
  names <- detectRawEncoding(bytes[misnamed])
  expect_false(any(names %in% c("UTF-8", "", NA)))
  decoded <- mapply(function(r, cs) toUTF8(r, from = cs), bytes[misnamed], names)
  expect_false(anyNA(decoded))
  expect_false(anyNA(toUTF8(strings[misnamed], pool = FALSE)))
  expect_false(anyNA(toUTF8(strings[misnamed])))
})

test_that("a single-byte name that leaves some of the bytes undefined is judged again", {
  # Random high bytes, and short texts of several scripts with a byte
  # that their charset leaves undefined mixed in: the detector names some
  # of them ISO-8859-8, TIS-620, WINDOWS-1253 or the like anyway.
  set.seed(23)
  bytes <- lapply(1:600, function(i) as.raw(sample(128:255, sample(3:40, 1), TRUE)))
  strings <- vapply(bytes, rawToChar, "")
  named <- detectEncoding(strings)
  # Converted as toUTF8(from = ) converts the name (ISO-8859-1 as
  # WINDOWS-1252, TIS-620 as CP874).
  undefined <- mapply(function(r, cs) {
    nzchar(cs) && cs != "UTF-8" && is.na(suppressWarnings(toUTF8(r, from = cs)))
  }, bytes, named, USE.NAMES = FALSE)
  # The fixture holds the fault.
  expect_gte(sum(undefined), 5)
  for (threads in c(1L, 2L)) {
    names <- detectRawEncoding(bytes[undefined], threads = threads)
    decoded <- mapply(function(r, cs) if (nzchar(cs)) toUTF8(r, from = cs) else "",
                      bytes[undefined], names, USE.NAMES = FALSE)
    expect_false(anyNA(decoded))
    expect_false(anyNA(toUTF8(strings[undefined], pool = FALSE, threads = threads)))
  }
  # Multi-byte answers and every other name stay the detector's.
  kept <- !undefined & named != "UTF-8"
  expect_identical(detectRawEncoding(bytes[kept]), named[kept])
})
