# toUTF8(): the text its writer meant, in UTF-8.

test_that("each mapped charset decodes as its writer meant, unlike its name", {
  # Bytes and the text they mean; where the converter of the detected name
  # decodes them otherwise (or not at all) on this platform, that is shown
  # too. glibc's BIG5 and CP950 agree on every double-byte code, and its
  # UHC is CP949, so those two rows show no difference here.
  cases <- list(
    list("SHIFT_JIS", c(0x5c, 0x20, 0x7e, 0x20, 0x95, 0x5c), "\\ ~ \u8868", TRUE),
    list("TIS-620", c(0xca, 0xc7, 0xd1, 0xca, 0xb4, 0xd5, 0x85), "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35\u2026", TRUE),
    list("BIG5", c(0xa4, 0xa4, 0xf9, 0xfe), "\u4e2d\u2593", FALSE),
    list("EUC-KR", c(0xb0, 0xa1, 0x81, 0x41), "\uac00\uac02", TRUE),
    list("UHC", c(0xb0, 0xa1, 0x81, 0x41), "\uac00\uac02", FALSE),
    list("ISO-8859-1", c(0x93, 0x63, 0x61, 0x66, 0xe9, 0x94), "\u201ccaf\u00e9\u201d", TRUE),
    list("ISO-8859-9", c(0x80, 0x20, 0xfe), "\u20ac \u015f", TRUE)
  )
  for (case in cases) {
    bytes <- as.raw(case[[2]])
    expect_identical(without_problems(toUTF8(list(bytes), from = case[[1]])), case[[3]],
                     info = case[[1]])
    if (case[[4]] && Sys.info()[["sysname"]] == "Linux") {
      plain <- iconv(list(bytes), case[[1]], "UTF-8")
      expect_false(identical(plain, case[[3]]), info = case[[1]])
    }
  }
})

test_that("composing converters do not carry text from one element to the next", {
  expect_identical(without_problems(toUTF8(c("\xf9", "ab"), from = "WINDOWS-1255")),
                   c("\u05e9", "ab"))
  # A Hebrew letter at the end of one element, marks expected after it.
  x <- c(iconv("\u05e9\u05dc\u05d5\u05dd", "UTF-8", "WINDOWS-1255"), "<?xml?>")
  expect_identical(without_problems(toUTF8(x, from = "WINDOWS-1255")),
                   c("\u05e9\u05dc\u05d5\u05dd", "<?xml?>"))
  expect_identical(without_problems(toUTF8(c("\xe0", "b"), from = "WINDOWS-1258")), c("\u00e0", "b"))
})

test_that("a multi-byte converter reads each element afresh after a broken or cut-off one", {
  texts <- c("EUC-KR" = "\ud55c\uad6d\uc5b4", "GB18030" = "\u4e2d\u6587\u5b57",
             "SHIFT_JIS" = "\u65e5\u672c\u8a9e", "BIG5" = "\u4e2d\u6587\u5b57",
             "EUC-JP" = "\u65e5\u672c\u8a9e")
  for (cs in names(texts)) {
    good <- iconv(texts[[cs]], "UTF-8", cs)
    bytes <- charToRaw(good)
    cut <- rawToChar(bytes[-length(bytes)])  # ends inside a character
    broken <- rawToChar(c(bytes[1], charToRaw(" x")))  # a lead byte, then a space
    x <- c(cut, good, broken, good, good)
    got <- suppressWarnings(toUTF8(x, from = cs))
    expect_identical(without_problems(got), c(NA, texts[[cs]], NA, texts[[cs]], texts[[cs]]),
                     label = cs)
    expect_identical(without_problems(toUTF8(c(cut, good), from = cs, sub = "?"))[2],
                     texts[[cs]], label = cs)
  }
})

test_that("HZ is decoded by the package", {
  cases <- c(
    "~{<:Ky2;S{#,NpJ)l6HK!#~}Bye." = "\u5df1\u6240\u4e0d\u6b32\uff0c\u52ff\u65bd\u65bc\u4eba\u3002Bye.",
    "a~~b" = "a~b",
    "line ~\none" = "line one",
    "~{VPND~}" = "\u4e2d\u6587"
  )
  expect_identical(without_problems(unname(toUTF8(names(cases), from = "HZ-GB-2312"))),
                   unname(cases))
  expect_identical(detectEncoding("~{VPND~}"), "HZ-GB-2312")
  expect_identical(without_problems(toUTF8("~{VPND~}")), "\u4e2d\u6587")
  # A lone "~" followed by something else is no HZ.
  expect_warning(bad <- toUTF8("~x", from = "HZ-GB-2312"), "could not be converted")
  expect_identical(without_problems(bad), NA_character_)
})

test_that("valid UTF-8 is kept as it is, where the detector would misname it", {
  samples <- read_samples()
  texts <- c("caf\u00e9", "na\u00efve", "\u00fcber", "Z\u00fcrich")
  expect_true(any(detectEncoding(texts) != "UTF-8"))
  expect_identical(without_problems(toUTF8(texts)), texts)
  # The rule on fragments of the UTF-8 samples: never worse than detecting.
  utf8 <- samples$text[samples$charset == "UTF-8"]
  fragments <- unlist(lapply(utf8, function(t) {
    chars <- strsplit(t, "")[[1]]
    vapply(seq(1, length(chars) - 12, by = 7), function(i) {
      paste(chars[i:(i + 11)], collapse = "")
    }, "")
  }))
  expect_identical(without_problems(toUTF8(fragments)), fragments)
})

test_that("the sample texts come back as the text they were written from", {
  samples <- read_samples()
  utf8 <- toUTF8(samples$text)
  for (texts in split(utf8, samples$language)) {
    expect_identical(unique(texts), texts[1])
  }
  expect_true(all(validUTF8(utf8)))
  expect_identical(without_problems(toUTF8(lapply(samples$text, charToRaw))), without_problems(utf8))
})

test_that("NA, empty strings, names, marks and byte-order marks", {
  x <- c(a = NA, b = "", c = "abc", d = "caf\u00e9", e = "\ufeffhello")
  got <- toUTF8(x)
  expect_identical(without_problems(got), c(a = NA, b = "", c = "abc", d = "caf\u00e9", e = "hello"))
  expect_identical(attr(got, "from"), c(NA, "ASCII", "ASCII", "UTF-8", "UTF-8"))
  expect_identical(Encoding(got), c("unknown", "unknown", "unknown", "UTF-8", "unknown"))
  raw_utf16 <- unicode_bytes("\u00c9t\u00e9\n", "UTF-16LE", mark = TRUE)
  expect_identical(without_problems(toUTF8(list(raw_utf16, NULL, raw(0)))), c("\u00c9t\u00e9\n", NA, ""))
  expect_identical(without_problems(toUTF8(raw_utf16)), "\u00c9t\u00e9\n")
})

test_that("every way of converting says, per value, the charset it was read in", {
  russian <- iconv("\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 \u043c\u044f\u0433\u043a\u0438\u0445 \u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a\u0438\u0445 \u0431\u0443\u043b\u043e\u043a, \u0434\u0430 \u0432\u044b\u043f\u0435\u0439 \u0447\u0430\u044e",
                   "UTF-8", "KOI8-R")
  greek <- iconv("\u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9 \u03c4\u03b7\u03bd \u03c8\u03c5\u03c7\u03bf\u03c6\u03b8\u03cc\u03c1\u03b1 \u03b2\u03b4\u03b5\u03bb\u03c5\u03b3\u03bc\u03af\u03b1, \u03b5\u03af\u03c0\u03b5 \u03bf \u03b3\u03ad\u03c1\u03bf\u03c2 \u03c3\u03c4\u03bf \u03c0\u03b1\u03b9\u03b4\u03af",
                 "UTF-8", "ISO-8859-7")
  text <- c(a = "plain words", b = "caf\u00e9 cr\u00e8me br\u00fbl\u00e9e", c = russian, d = greek,
            e = NA, f = "")
  truth <- c("ASCII", "UTF-8", "KOI8-R", "ISO-8859-7", NA, "ASCII")
  # Given charsets: plain ASCII read as itself is "ASCII", as pooled; the
  # rest is the name given, as given.
  given <- c("UTF-8", "UTF-8", "KOI8-R", "iso-8859-7", "KOI8-R", "KOI8-R")
  raws <- list(charToRaw(russian), NULL, raw(0), as.raw(c(0x61, 0)), charToRaw(greek),
               as.raw(c(0x61, 0, 0x62)))
  raw_truth <- c("KOI8-R", NA, "ASCII", "ASCII", "ISO-8859-7", NA) # the last: no charset found
  frame <- data.frame(words = text, kind = factor(c(greek, greek, russian, "x", NA, "")), n = 1:6)
  frame_truth <- list(words = truth, kind = c("ISO-8859-7", "ISO-8859-7", "KOI8-R", "ASCII", NA, "ASCII"))
  many <- rep(text, length.out = 9000) # repeats answered from the call's answer table
  cases <- list(
    list("text", text, list(pool = FALSE), truth),
    list("text, threads", text, list(pool = FALSE, threads = 3L), truth),
    list("text, given", text, list(from = given), c(truth[1:3], "iso-8859-7", NA, "ASCII")),
    list("text, repeated", many, list(pool = FALSE), rep(truth, length.out = 9000)),
    list("raw", raws, list(pool = FALSE), raw_truth),
    list("raw, given", raws, list(from = "ISO-8859-7"),
         c("ISO-8859-7", NA, "ASCII", "ASCII", "ISO-8859-7", "ISO-8859-7")),
    list("frame", frame, list(pool = FALSE), frame_truth)
  )
  for (case in cases) {
    convert <- function(...) suppressWarnings(toUTF8(case[[2]], ...))
    got <- attr(do.call(convert, case[[3]]), "from")
    expect_identical(got, case[[4]], info = case[[1]])
    if (is.null(case[[3]]$from)) {
      expect_identical(got, attr(convert(), "from"), info = case[[1]])
    }
  }
  # A value a given charset cannot read keeps the name it was tried in;
  # plain ASCII that a given charset reads otherwise is not "ASCII".
  wrong <- suppressWarnings(toUTF8(c(russian, "ab", "abc"), from = c("UTF-8", "UTF-16LE", "UTF-8")))
  expect_identical(attr(wrong, "from"), c("UTF-8", "UTF-16LE", "ASCII"))
  expect_identical(as.vector(wrong), c(NA, "\u6261", "abc"))
  # A data frame converted from a given charset: per column, as pooled.
  latin <- data.frame(a = c("\xe9t\xe9", "ok"), b = factor(c("ok", "\xe0 vous")))
  expect_identical(attr(toUTF8(latin, from = "WINDOWS-1252"), "from"),
                   list(a = c("WINDOWS-1252", "ASCII"), b = c("ASCII", "WINDOWS-1252")))
})

test_that("UTF-16 and UTF-32 bytes convert in every layout", {
  texts <- unicode_texts()
  for (form in c("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE")) {
    for (mark in c(FALSE, TRUE)) {
      bytes <- lapply(texts, unicode_bytes, form = form, mark = mark)
      expect_identical(without_problems(toUTF8(bytes)), texts, info = paste(form, mark))
    }
  }
})

test_that("a byte-order mark sets the order of its own element only", {
  # glibc's UTF-16 and UTF-32 converters keep the order a mark set.
  be <- unicode_bytes("A\u00e9", "UTF-16BE", mark = TRUE)
  plain <- unicode_bytes("B\u00e9", "UTF-16LE")
  expect_identical(without_problems(toUTF8(list(be, plain, plain), from = "UTF-16")),
                   without_problems(toUTF8(list(be, plain, plain), from = c("UTF-16", "UTF-16LE", "UTF-16LE"))))
  be32 <- unicode_bytes("A", "UTF-32BE", mark = TRUE)
  plain32 <- unicode_bytes("B", "UTF-32LE")
  expect_identical(without_problems(toUTF8(list(be32, plain32), from = "UTF-32")), c("A", "B"))
})

test_that("`from` is used as given, recycled", {
  latin1 <- iconv("caf\u00e9", "UTF-8", "latin1")
  expect_identical(without_problems(toUTF8(c(latin1, latin1), from = "latin1")),
                   rep("caf\u00e9", 2))
  expect_identical(without_problems(toUTF8(c(latin1, "caf\u00e9"), from = c("latin1", "UTF-8"))),
                   rep("caf\u00e9", 2))
})

test_that("elements that cannot be converted become NA with one warning", {
  x <- c("ok", "\xff\xfe\xfd", "\xe9t\xe9")
  w <- NULL
  got <- withCallingHandlers(toUTF8(x, from = "UTF-8"),
                             warning = function(cnd) {
                               w <<- cnd
                               invokeRestart("muffleWarning")
                             })
  expect_identical(without_problems(got), c("ok", NA, NA))
  expect_s3_class(w, "lorvane_warning")
  expect_match(conditionMessage(w), "^2 elements could not be converted.*element 2: invalid in UTF-8")
  # Bytes with NUL that are no text get no charset.
  png <- as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00,
                  0x00, 0x0d))
  expect_warning(got <- toUTF8(list(png)), "element 1: no charset found")
  expect_identical(without_problems(got), NA_character_)
})

test_that("`sub` replaces invalid bytes instead of making NA", {
  x <- "\xe9t\xe9 ok"
  expect_identical(without_problems(toUTF8(x, from = "UTF-8", sub = "byte")), "<e9>t<e9> ok")
  expect_identical(without_problems(toUTF8(x, from = "UTF-8", sub = "?")), "?t? ok")
  expect_identical(without_problems(toUTF8(x, from = "UTF-8", sub = "")), "t ok")
})

test_that("data frames: text columns and factor levels, the rest untouched", {
  koi8 <- iconv("\u041c\u043e\u0441\u043a\u0432\u0430 - \u0441\u0442\u043e\u043b\u0438\u0446\u0430 \u0420\u043e\u0441\u0441\u0438\u0438", "UTF-8", "KOI8-R")
  df <- data.frame(id = 1:2, text = c(koi8, "plain"),
                   f = factor(c(koi8, koi8)), stringsAsFactors = FALSE,
                   row.names = c("r1", "r2"))
  attr(df, "source") <- "survey"
  got <- toUTF8(df, from = "KOI8-R")
  expected <- "\u041c\u043e\u0441\u043a\u0432\u0430 - \u0441\u0442\u043e\u043b\u0438\u0446\u0430 \u0420\u043e\u0441\u0441\u0438\u0438"
  expect_identical(got$text, c(expected, "plain"))
  expect_identical(levels(got$f), expected)
  expect_identical(got$id, 1:2)
  expect_identical(rownames(got), c("r1", "r2"))
  expect_identical(attr(got, "source"), "survey")
})

test_that("wrong arguments are refused with a lorvane_error", {
  cases <- list(
    quote(toUTF8(1:3)),
    quote(toUTF8(list("a"))),
    quote(toUTF8("a", from = 1)),
    quote(toUTF8(c("a", "b", "c"), from = c("UTF-8", "latin1"))),
    quote(toUTF8("a", from = NA_character_)),
    quote(toUTF8("a", sub = c("a", "b")))
  )
  for (case in cases) {
    err <- tryCatch(eval(case), error = identity)
    expect_identical(class(err), c("lorvane_error", "error", "condition"),
                     info = deparse(case))
  }
  expect_match(tryCatch(toUTF8(1:3), error = conditionMessage),
               "^`x` must be a character vector, a raw vector")
  expect_match(tryCatch(toUTF8("a", from = 1), error = conditionMessage),
               "^`from` must be NULL")
})

test_that("NUL: a terminator or padding is dropped, a NUL inside makes NA", {
  hello <- charToRaw("hello")
  latin1 <- charToRaw(iconv("caf\u00e9", "UTF-8", "latin1"))
  utf16 <- unicode_bytes("No", "UTF-16LE")
  x <- list(terminated = c(hello, as.raw(0)), padded = c(as.raw(0), hello, raw(3)),
            latin1 = c(latin1, raw(4)), utf16 = c(utf16, raw(4)),
            inside = c(hello, as.raw(0), hello))
  expect_warning(got <- toUTF8(x, from = c("ASCII", "ASCII", "latin1", "UTF-16LE", "latin1")),
                 "^1 element could not be converted and became NA: element 5: a NUL byte inside\\. ")
  expect_identical(without_problems(got), c(terminated = "hello", padded = "hello", latin1 = "caf\u00e9",
                          utf16 = "No", inside = NA))
  # Detected: the text between the NUL bytes is judged.
  expect_identical(without_problems(toUTF8(x[1:2])), c(terminated = "hello", padded = "hello"))
  expect_warning(got <- toUTF8(list(c(hello, as.raw(0), hello), raw(3))), "element 1: no charset found")
  expect_identical(without_problems(got), c(NA, ""))
})

test_that("`sub` replaces the invalid bytes themselves, not their neighbours", {
  # glibc's CP949 takes the unassigned pair A2 E8 before it calls it
  # invalid; A2 E8 can also be one character's end and the next's start.
  got <- without_problems(toUTF8(c("\xa2\xe8R", "\xdf\xa2\xe8\xff", "a\xa2\xe8"), from = "UHC", sub = "byte"))
  expect_identical(got, c("<a2><e8>R", paste0(toUTF8("\xdf\xa2", from = "UHC"), "<e8><ff>"),
                          "a<a2><e8>"))
  expect_warning(toUTF8("\xa2\xe8R", from = "UHC"), "element 1: invalid in UHC at byte 0")
})

test_that("`sub` is UTF-8 in the result whatever its mark", {
  latin1 <- iconv("\u00e9", "UTF-8", "latin1")
  expect_identical(Encoding(latin1), "latin1")
  got <- without_problems(toUTF8("\xff ok", from = "UTF-8", sub = latin1))
  expect_identical(got, "\u00e9 ok")
  expect_true(validUTF8(got))
  bad <- "\xe9"
  Encoding(bad) <- "bytes"
  expect_error(toUTF8("\xff ok", from = "UTF-8", sub = bad), class = "lorvane_error",
               regexp = "`sub` must be text")
})

test_that("UTF-16 and UTF-32 cut off at the end: what is whole is converted", {
  text <- "Fr\u00fchling \U0001F600"
  cases <- list(
    odd = list(unicode_bytes(text, "UTF-16LE"), -1, "Fr\u00fchling "),
    cut_pair = list(unicode_bytes(text, "UTF-16BE"), -2, "Fr\u00fchling "),
    utf32 = list(unicode_bytes(text, "UTF-32LE"), -3, "Fr\u00fchling ")
  )
  for (name in names(cases)) {
    bytes <- cases[[name]][[1]]
    cut <- bytes[seq_len(length(bytes) + cases[[name]][[2]])]
    expect_warning(got <- toUTF8(list(cut)), "1 element ends in a UTF-16 or UTF-32 character cut off",
                   info = name)
    expect_identical(without_problems(got), cases[[name]][[3]], info = name)
  }
})

test_that("a repeated value's cut-off end is counted for every element that holds it", {
  # The value is converted once, from the answer table or within a batch.
  for (threads in c(1L, 2L)) {
    got <- suppressWarnings(toUTF8(c("abc", "xy", "abc", "abc"), from = "UTF-16LE",
                                   threads = threads))
    expect_equal(attr(got, "problems")$index, c(1, 3, 4), info = threads)
  }
})

test_that("methods of a classed list or vector are never called", {
  `[.evil` <- function(x, i) rep(1L, 1e5)
  `[[.evil` <- function(x, i) stop("called")
  latin1 <- charToRaw(iconv("caf\u00e9 cr\u00e8me", "UTF-8", "latin1"))
  evil <- structure(list(a = latin1, b = NULL), class = "evil")
  expect_identical(without_problems(toUTF8(evil, from = "latin1")), c(a = "caf\u00e9 cr\u00e8me", b = NA))
  expect_identical(detectRawEncoding(evil), detectRawEncoding(unclass(evil)))
  expect_error(toUTF8(structure(list(latin1, 1), class = "evil")),
               "`x\\[\\[2\\]\\]` must be a raw vector or NULL, not a double vector")
})

test_that("charset names of any length and number become NA with one warning", {
  names <- c(strrep("x", 20000), paste0("no-such-charset-", 1:30))
  expect_warning(got <- toUTF8(rep("abc", 31), from = names),
                 "^31 elements could not be converted.*; and 28 more\\. ")
  expect_identical(without_problems(got), rep(NA_character_, 31))
  expect_identical(attr(got, "problems")$reason, paste("no converter for", names))
  w <- tryCatch(toUTF8("abc", from = strrep("x", 20000)), warning = conditionMessage)
  expect_lt(nchar(w), 200)
})

test_that("a data frame's matrix and classed columns keep their shape", {
  df <- data.frame(id = 1:2)
  df$m <- matrix(c("a", "b", "c\xe9", "d"), 2)
  df$k <- structure(c("\xe9", "x"), class = "tagged")
  got <- toUTF8(df, from = "latin1")
  expect_identical(dim(got$m), c(2L, 2L))
  expect_identical(got$m[1, 2], "c\u00e9")
  expect_identical(class(got$k), "tagged")
  expect_identical(unclass(got$k), c("\u00e9", "x"))
})

test_that("a long single-byte value alone is read as a file of its bytes is", {
  # Paragraphs beyond the short-value bound that the detector misnames
  # (Icelandic as ISO-8859-13, Bulgarian MAC-CYRILLIC as WINDOWS-1251,
  # Lithuanian WINDOWS-1257 as ISO-8859-13 whose reading holds C1
  # controls): the quick judgement's name reads them as written.
  cases <- data.frame(stringsAsFactors = FALSE, charset = c("WINDOWS-1252", "MAC-CYRILLIC", "WINDOWS-1257"),
    text = c(
      paste("Ekki tókst að opna skrána því að mappan er varin: athugaðu hvort notandinn hafi nauðsynleg",
        "réttindi og reyndu aftur síðar. Ef vandinn heldur áfram er mögulegt að diskurinn sé fullur eða að",
        "tengingin við netið hafi rofnað; þá er ráðlegt að skoða stillingarnar og endurræsa forritið.",
        "Breytingar sem ekki voru vistaðar glatast við næstu ræsingu."),
      paste("Файлът не може да бъде отворен, защото папката е защитена: проверете дали потребителят има",
        "нужните права и опитайте отново по-късно. Ако проблемът продължава, възможно е дискът да е пълен",
        "или връзката с мрежата да е прекъсната; в такъв случай проверете настройките и рестартирайте",
        "програмата. Незаписаните промени ще бъдат загубени."),
      paste("Nepavyko atverti failo „duomenys.txt“ – patikrinkite, ar jis egzistuoja ir ar turite teisę jį",
        "skaityti. Ši klaida įvyksta ir tada, kai diskas pilnas — atlaisvinkite vietos ir bandykite dar",
        "kartą. Nustatymai bus išsaugoti tik paspaudus mygtuką „Gerai“, o pakeitimai įsigalios po perkrovimo.")))
  bytes <- Map(function(t, cs) iconv(t, "UTF-8", cs, toRaw = TRUE)[[1]], cases$text, cases$charset,
    USE.NAMES = FALSE)
  values <- vapply(bytes, rawToChar, "")
  expect_true(all(nchar(values, "bytes") > 256))
  got <- toUTF8(values, pool = FALSE)
  expect_equal(as.vector(got), cases$text)
  expect_equal(attr(got, "from"), cases$charset)
  # Raw bytes without NUL are read alike.
  expect_equal(as.vector(toUTF8(bytes, pool = FALSE)), cases$text)
  # In a column, beside short fields of other charsets, each keeps the
  # name it has alone.
  fields <- mapply(iconv, c("Grüße", "Ärger", "Москва", "Київ"), "UTF-8",
                   c("ISO-8859-1", "ISO-8859-1", "KOI8-R", "WINDOWS-1251"), USE.NAMES = FALSE)
  column <- toUTF8(c(values, fields))
  expect_equal(as.vector(column)[seq_along(values)], cases$text)
  expect_equal(attr(column, "from")[seq_along(values)], cases$charset)
})
