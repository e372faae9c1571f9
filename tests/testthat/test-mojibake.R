# fixMojibake(): UTF-8 text decoded with the wrong charset, read back.

source(test_path("fixtures", "mojibake-kinds.R"), local = TRUE)
fixture_dir <- test_path("fixtures")
sentences <- mojibake_sentences(fixture_dir)
# The fixtures are made into mojibake with this platform's iconv().
fixture_charsets <- c("WINDOWS-1252", "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1254",
                      "ISO-8859-1", "KOI8-R", "MACINTOSH", "CP437")

test_that("each kind of mojibake is read back to the text as written", {
  skip_if_not(charsets_known(fixture_charsets), "iconv() lacks a charset of the fixtures")
  # The text as written, and the charsets it went through ("+" for layers).
  through <- list(
    c("WINDOWS-1252", "caf\u00e9 cr\u00e8me"),
    c("ISO-8859-1", "it\u2019s"),
    c("WINDOWS-1251", "\u043f\u0440\u0438\u0432\u0435\u0442"),
    c("KOI8-R", "\u043f\u0440\u0438\u0432\u0435\u0442"),
    c("MACINTOSH", "Z\u00fcrich"),
    c("CP437", "Stra\u00dfe"),
    c("WINDOWS-1250", "\u017c\u00f3\u0142ty"),
    c("WINDOWS-1254", "\u043f\u0440\u0438"),
    c("WINDOWS-1252", "\u00e9"),                       # one character alone
    c("WINDOWS-1252", "25\u00b0C"),                    # a symbol
    c("WINDOWS-1252", "\u65e5\u672c"),                 # three bytes
    c("WINDOWS-1252", "ok \U0001f44d"),                # four, one of them 0x8D
    c("WINDOWS-1252+WINDOWS-1252", "caf\u00e9"),
    c("WINDOWS-1252+WINDOWS-1252+WINDOWS-1252", "\u00e9t\u00e9"),
    c("WINDOWS-1251+WINDOWS-1252", "there\u2019s"),
    # Latin (or Greek) right beside CJK and Hangul, as those languages write it
    c("WINDOWS-1251", "\uc778\uc790 NULL\uc785\ub2c8\ub2e4"),
    c("WINDOWS-1252", "\u03b1\u6c34\u5e73 %s\uff0c\u4e0d\u5728"),
    c("KOI8-R", "%s\u7684\u503c"),
    # next to ASCII punctuation; Korean read as WINDOWS-1250 (its C1 codes)
    c("WINDOWS-1252", "uttrykk \u00ab[\u00bb med"),
    c("MACINTOSH", "[\u2026tronqu\u00e9]"),
    c("WINDOWS-1250", "\ud398\ubc00\ub9ac\uba85\uc774"),
    c("KOI8-R+MACINTOSH", "\u0434\u043e\u043c")
  )
  for (case in through) {
    expect_identical(fixMojibake(decode_layers(case[2], case[1])), case[2], info = case[1])
  }
  # Mixed values, and the lossy forms of WINDOWS-1252.
  given <- list(
    # MAC-ROMAN's 0xF0 as Apple's table has it (glibc's is U+E01E)
    c("MAC-ROMAN 0xF0 as U+F8FF", "\uf8ff\u00fc\u00eb\u00e3", "\U0001f44b"),
    c("mixed lines", "\u00e9t\u00e9 2023\n\u00c3\u00a9t\u00c3\u00a9 2024", "\u00e9t\u00e9 2023\n\u00e9t\u00e9 2024"),
    c("mixed words", "na\u00efve r\u00c3\u00a9sum\u00c3\u00a9", "na\u00efve r\u00e9sum\u00e9"),
    # two charsets, a line each (one charset explains a line: another one
    # reads only what a repair wrote, as a deeper layer)
    c("mixed charsets", "\u00c3\u00a9t\u00c3\u00a9\n\u0420\u0457\u0421\u0402\u0420\u0451", "\u00e9t\u00e9\n\u043f\u0440\u0438"),
    c("no-break space as a space", "voil\u00c3  tout", "voil\u00e0 tout"),
    c("closing quote, last byte as ?", "\u00e2\u20ac\u0153yes\u00e2\u20ac?", "\u201cyes\u201d"),
    c("closing quote, last byte as U+FFFD", "\u00e2\u20ac\u0153yes\u00e2\u20ac\ufffd", "\u201cyes\u201d"),
    c("a letter that lost nothing is not read as a lead that lost its byte",
      "Die FL\u00c3\u201eCHEN im Plot", "Die FL\u00c4CHEN im Plot"),
    c("byte dropped, told by the line's letters",
      "V\u00c4era jsme \u00c5\u00a1li na proch\u00c3\u00a1zku a potkali p\u00c5\u2122\u00c3\u00adtele.",
      "V\u010dera jsme \u0161li na proch\u00e1zku a potkali p\u0159\u00edtele.")
  )
  for (case in given) {
    expect_identical(fixMojibake(case[2]), case[3], info = case[1])
  }
})

test_that("pure and mixed mojibake of the fixture sentences is read back, never misread", {
  skip_if_not(charsets_known(fixture_charsets), "iconv() lacks a charset of the fixtures")
  kinds <- c(mojibake_pure_kinds(sentences), mojibake_mixed_kinds(sentences))
  for (name in names(kinds)) {
    k <- kinds[[name]]
    expect_gt(nrow(k), 50)
    fixed <- fixMojibake(k$input)
    # A value is read back, or (a short MAC-ROMAN field such as "‚òï", whose
    # odd pairs are no odder than the repair's) left as it is.
    expect_gte(mean(fixed == k$expected), 0.99, label = name)
    expect_identical(fixed[fixed != k$expected & fixed != k$input], character(), info = name)
  }
})

test_that("lossy lines are read back where no byte is in doubt, and left where one is", {
  skip_if_not(charsets_known("WINDOWS-1252"), "iconv() lacks WINDOWS-1252")
  lossy <- mojibake_lossy_kinds(sentences)[[1]]
  lost <- vapply(lossy$expected, function(t) any(utf8_bytes(t) %in% c(0x81, 0x8D, 0x8F, 0x90, 0x9D)),
                 TRUE, USE.NAMES = FALSE)
  fixed <- fixMojibake(lossy$input)
  # Without a lost byte (a no-break space turned into a space, or nothing
  # lost) the line comes back; the one exception is a lone "\u00c3 " that no
  # other mojibake on its line supports.
  expect_gte(mean(fixed[!lost] == lossy$expected[!lost]), 0.95)
  # With one, the letter model tells the byte on most lines (its texts
  # hold none of these sentences); the rest keep the runs in doubt.
  expect_gte(mean(fixed[lost] == lossy$expected[lost]), 0.6)
  # Nothing is changed into text other than the line or a piece of it:
  # every character of the result is one of the line's or of the input.
  for (i in which(fixed != lossy$expected)) {
    extra <- setdiff(utf8ToInt(fixed[i]), c(utf8ToInt(lossy$expected[i]), utf8ToInt(lossy$input[i])))
    expect_identical(extra, integer(), info = lossy$input[i])
  }
})

test_that("a space after a lead byte is read as its no-break space byte once the next word is known", {
  skip_if_not(charsets_known("WINDOWS-1252"), "iconv() lacks WINDOWS-1252")
  # Lossy WINDOWS-1252: Greek \u03a0 (CE A0), Cyrillic \u0420 (D0 A0), Hebrew
  # \u05e0 (D7 A0) and French \u00e0 (C3 A0) lose their A0 to a space, and the
  # word after it often loses a byte of its own.
  repaired <- c("\u0397 \u03a0\u03ac\u03c4\u03c1\u03b1 \u03b5\u03af\u03bd\u03b1\u03b9 \u03c0\u03cc\u03bb\u03b7.",
                "\u03a0\u03cc\u03bb\u03b7 \u03a0\u03ac\u03c4\u03c1\u03b1",
                "\u03a3\u03c4\u03b7\u03bd \u03a0\u03ac\u03c4\u03c1\u03b1 \u03ba\u03b1\u03b9 \u03c3\u03c4\u03bf\u03bd \u03a0\u03b5\u03b9\u03c1\u03b1\u03b9\u03ac",
                "Il habite \u00e0 Paris, \u00e0 c\u00f4t\u00e9 de la gare.",
                "\u0160\u0165astn\u00fd \u0160imon")
  expect_identical(fixMojibake(decode_lossy(repaired, "drop")), repaired)
  # Where the lost byte stays in doubt (\u0410 D0 90 and \u0420 D0 A0 both
  # start a word), the run is left, never misread as the other letter.
  doubtful <- c(repaired,
                "\u0420\u043e\u0441\u0441\u0438\u044f \u0438 \u0420\u0438\u043c",
                "\u0420\u0430\u0431\u043e\u0442\u0430 \u0432 \u0420\u0438\u0433\u0435",
                "\u05e0\u05de\u05dc \u05e0\u05ea\u05e0\u05d9\u05d4",
                "\u039f \u03a0\u03b1\u03cd\u03bb\u03bf\u03c2 \u03bc\u03ad\u03bd\u03b5\u03b9 \u03c3\u03c4\u03b7\u03bd \u03a0\u03ac\u03c4\u03c1\u03b1.")
  damaged <- decode_lossy(doubtful, "drop")
  fixed <- fixMojibake(damaged)
  for (i in seq_along(doubtful)) {
    extra <- setdiff(utf8ToInt(fixed[i]), c(utf8ToInt(doubtful[i]), utf8ToInt(damaged[i])))
    expect_identical(extra, integer(), info = damaged[i])
  }
})

test_that("a lost byte is told by the letter model where it is clear, and left where it is not", {
  skip_if_not(charsets_known("WINDOWS-1252"), "iconv() lacks WINDOWS-1252")
  # The text as written, how the writer lost bytes, and what comes back
  # when it is not that text.
  cases <- list(
    c("\u0432\u0435\u0441 \u043d\u0430", "drop"),                                  # "\u0441", not "\u044d" or "\u044f"
    c("\u041e\u043d\u0430 \u0441\u043a\u0430\u0437\u0430\u043b\u0430, \u0447\u0442\u043e \u0437\u0430\u0432\u0442\u0440\u0430 \u0431\u0443\u0434\u0435\u0442 \u0441\u043d\u0435\u0433", "replacement"),
    c("\u041c\u043e\u044f \u0441\u0435\u0441\u0442\u0440\u0430 \u0436\u0438\u0432\u0435 \u0432 \u0441\u0435\u043b\u0456", "drop"),          # Ukrainian "\u044f" and "\u0441"
    c("\u0397 \u03b8\u03ac\u03bb\u03b1\u03c3\u03c3\u03b1 \u03ae\u03c4\u03b1\u03bd \u03ae\u03c1\u03b5\u03bc\u03b7 \u03c4\u03bf \u03c0\u03c1\u03c9\u03af", "question"),     # Greek "\u03c1"
    c("\u0398\u03b1 \u03ad\u03c1\u03b8\u03c9 \u03b1\u03cd\u03c1\u03b9\u03bf \u03c4\u03bf \u03b2\u03c1\u03ac\u03b4\u03c5", "question"),
    c("\u05d0\u05e0\u05d9 \u05d0\u05d5\u05d4\u05d1 \u05de\u05d0\u05d5\u05d3 \u05d0\u05ea \u05d4\u05e2\u05d9\u05e8 \u05d4\u05d6\u05d0\u05ea", "question"),  # "\u05d0"; a final "\u05dd" ends its word
    c("\u3053\u308c\u306f\u79c1\u306e\u672c\u3067\u3059", "drop"),                # kana that lost their second byte
    c("\uc800\ub294 \ud559\uc0dd\uc785\ub2c8\ub2e4", "question"),                # 0xA0 inside "\uc800", on a line that marks its losses
    c("\u6211\u4eec\u660e\u5929\u53bb\u516c\u56ed", "replacement"),
    c("\u0e41\u0e21\u0e48\u0e44\u0e1b\u0e15\u0e25\u0e32\u0e14\u0e17\u0e38\u0e01\u0e27\u0e31\u0e19", "drop"),
    c("\u092e\u0948\u0902 \u0915\u0932 \u0926\u093f\u0932\u094d\u0932\u0940 \u091c\u093e\u090a\u0901\u0917\u093e", "question"),
    c("Ve\u010der jsme \u010detli knihu", "question"),
    c("M\u0113s dz\u012bvojam maz\u0101 m\u0101j\u0101 pie j\u016bras", "replacement"),
    # letters that lost nothing, though their byte leads a sequence: the
    # model weighs them too where the line has letters to judge by, and
    # they stay where it has none
    c("Die \u00c4pfel sind sch\u00f6n", "drop"),
    c("\u00c6ndr mappen", "drop"),
    # in doubt: a one-letter word ("\u0441" or "\u044f"), a word end ("\u05dd" or "\u05d0")
    c("\u043e\u043d\u0430 \u0441 \u043d\u0430\u043c\u0438", "drop", "\u043e\u043d\u0430 \u00d1 \u043d\u0430\u043c\u0438"),
    c("\u05d4\u05dd \u05d4\u05dc\u05db\u05d5 \u05dc\u05d9\u05dd", "replacement", "\u05d4\u00d7\ufffd \u05d4\u05dc\u05db\u05d5 \u05dc\u05d9\u05dd")
  )
  for (case in cases) {
    expected <- if (length(case) == 3) case[3] else case[1]
    expect_identical(fixMojibake(decode_lossy(case[1], case[2])), expected, info = case[1])
  }
  # A lost byte written as U+FFFD is looked at when nothing else on the
  # value is mojibake.
  expect_identical(fixMojibake("Za ve\u00c4\ufffderjo smo jedli"), "Za ve\u010derjo smo jedli")
})

test_that("the letter model's table is what its generator writes from its texts", {
  root <- normalizePath(test_path("..", ".."))
  generator <- file.path(root, "tools", "make-mojibake-model.R")
  skip_if_not(file.exists(generator), "tools/ is not in the package as installed")
  out <- tempfile(fileext = ".cpp")
  owd <- setwd(root)
  on.exit(setwd(owd))
  status <- system2(file.path(R.home("bin"), "Rscript"), c(shQuote(generator), shQuote(out)),
                    stdout = FALSE, stderr = FALSE)
  expect_identical(status, 0L)
  expect_identical(readLines(out, encoding = "UTF-8"),
                   readLines(file.path(root, "src", "mojibake_model.cpp"), encoding = "UTF-8"))
})

test_that("clean text, look-alikes included, comes back unchanged", {
  lookalikes <- mojibake_lookalikes(fixture_dir)
  clean <- mojibake_clean_kinds(sentences, lookalikes)
  for (name in names(clean)) {
    x <- clean[[name]]
    expect_identical(fixMojibake(x), x, info = name)
  }
  # A few that hold exactly what mojibake holds.
  odd <- c("S\u00c3O PAULO", "O filme \u201cIRM\u00c3\u201d", "\u00c3 \u00e9 \u00c2 \u00ea",
           "\u0426\u0406", "\u0434\u0456\u0457", "\u0415\u0451 \u0431\u0440\u0430\u0442",
           "\u00abe\u0301crit\u00bb", "\u250c\u2500\u2500\u2510", "\u00c0\u00c1\u00c2\u00c3\u00c4\u00c5",
           "NESTL\u00c9\u00ae")
  expect_identical(fixMojibake(odd), odd)
})

test_that("clean look-alikes of each kind stay clean", {
  # Capitals of Cyrillic and Central European languages (in „…“ quotes, and
  # with a small ending), alphabet lines, Finnish and Swedish ”…” quotes,
  # box drawing beside Cyrillic and Greek, Portuguese capitals with Ã,
  # Nordic names: text that holds what mojibake holds, made from the
  # fixture sentences and mojibake-lookalike-kinds.tsv.
  kinds <- mojibake_lookalike_kinds(fixture_dir, sentences)
  for (name in names(kinds)) {
    x <- kinds[[name]]
    expect_gt(length(x), 20)
    fixed <- fixMojibake(x)
    expect_identical(x[fixed != x], character(), info = name)
  }
  # The lines a probe of clean text found changed; real repairs beside them.
  probe <- c("\u201e\u0420\u0415\u0416\u0418\u041c\u201c", "PROHL\u00cd\u017dE\u010c",
             "\u041c\u0410\u0421\u0418\u0412\u0456", "sis\u00e4lt\u00e4v\u00e4 \u201dlitte\u00e4\u201d",
             "\u00df\u00e0\u00e1", "\u0103\u0104\u0105", "\u00c6r\u00f8sk\u00f8bing")
  expect_identical(fixMojibake(probe), probe)
  expect_identical(fixMojibake(c("it\u00e2\u20ac\u2122s", "p\u00c3\u00a1gina del manual")),
                   c("it\u2019s", "p\u00e1gina del manual"))
})

test_that("names, NA, attributes and the shape of x are kept", {
  x <- c(a = "caf\u00c3\u00a9", b = NA, c = "plain", d = "")
  expect_identical(fixMojibake(x), c(a = "caf\u00e9", b = NA, c = "plain", d = ""))
  m <- matrix(c("\u00c3\u00a9", "x", NA, "\u00c3\u00bc"), 2, dimnames = list(c("r1", "r2"), NULL))
  attr(m, "note") <- "kept"
  fixed <- fixMojibake(m)
  expect_identical(attributes(fixed), attributes(m))
  expect_identical(as.vector(fixed), c("\u00e9", "x", NA, "\u00fc"))
  expect_identical(fixMojibake(character()), character())
  expect_identical(fixMojibake(NA_character_), NA_character_)
})

test_that("data frames: character columns and factor levels, nothing else", {
  df <- data.frame(id = 1:3,
                   city = c("Z\u00c3\u00bcrich", "Malm\u00c3\u00b6", NA),
                   kind = factor(c("caf\u00c3\u00a9", "caf\u00e9", "bar")),
                   row.names = c("x", "y", "z"))
  df$raw <- I(list(as.raw(0xc3), as.raw(1), as.raw(2)))
  fixed <- fixMojibake(df)
  expect_identical(fixed$city, c("Z\u00fcrich", "Malm\u00f6", NA))
  # Two levels that become one are merged, as levels<- does.
  expect_identical(levels(fixed$kind), c("bar", "caf\u00e9"))
  expect_identical(as.character(fixed$kind), c("caf\u00e9", "caf\u00e9", "bar"))
  expect_identical(fixed$id, df$id)
  expect_identical(fixed$raw, df$raw)
  expect_identical(row.names(fixed), row.names(df))
  expect_identical(fixMojibake(data.frame()), data.frame())
})

test_that("results are UTF-8, marked as R marks them; latin1 text is translated first", {
  fixed <- fixMojibake(c("caf\u00c3\u00a9", "plain", "\u00c3\u00a9t\u00c3\u00a9"))
  expect_identical(Encoding(fixed), c("UTF-8", "unknown", "UTF-8"))
  expect_true(all(validUTF8(fixed)))
  expect_identical(Encoding(fixMojibake("\u00c2\u00a0")), "UTF-8")  # a no-break space
  # latin1: correct text is translated, mojibake stored as latin1 is repaired.
  right <- "caf\xe9"
  Encoding(right) <- "latin1"
  wrong <- "caf\xc3\xa9"
  Encoding(wrong) <- "latin1"
  expect_identical(fixMojibake(c(right, wrong)), c("caf\u00e9", "caf\u00e9"))
  expect_identical(Encoding(fixMojibake(right)), "UTF-8")
})

test_that("a clean native string comes back as the same string, unmarked", {
  skip_if_not(isTRUE(l10n_info()[["UTF-8"]]))
  x <- "caf\u00e9 cr\u00e8me"
  Encoding(x) <- "unknown"
  expect_identical(Encoding(fixMojibake(x)), "unknown")
})

test_that("bytes that are not UTF-8 are left with one warning that points to toUTF8()", {
  bad <- c("caf\xe9", "\xff\xfe", "ok", "caf\u00c3\u00a9")
  expect_warning(fixed <- fixMojibake(bad), class = "lorvane_warning")
  expect_identical(fixed, c("caf\xe9", "\xff\xfe", "ok", "caf\u00e9"))
  warnings <- list()
  withCallingHandlers(fixMojibake(bad), warning = function(w) {
    warnings[[length(warnings) + 1]] <<- w
    invokeRestart("muffleWarning")
  })
  expect_length(warnings, 1)
  expect_match(conditionMessage(warnings[[1]]), "2 values .*toUTF8\\(\\)")
  # A data frame warns once for the call, counting all its columns.
  df <- data.frame(a = c("caf\xe9", "x"), b = factor(c("\xe9t\xe9", "y")))
  n <- 0
  withCallingHandlers(fixMojibake(df), lorvane_warning = function(w) {
    n <<- n + 1
    expect_match(conditionMessage(w), "2 values")
    invokeRestart("muffleWarning")
  })
  expect_identical(n, 1)
  expect_silent(fixMojibake(c("caf\u00e9", "plain")))
})

test_that("a CJK word amid repaired words of another script is repaired on their line", {
  through <- function(x, charset) iconv(list(iconv(x, "UTF-8", "UTF-8", toRaw = TRUE)[[1]]), charset, "UTF-8")
  # "å’Œ" (和 through WINDOWS-1252) has no odd pair of its own: it stands
  # beside the strong repairs of its line, of any script.
  lines <- c(cyrillic = "\u041f\u0440\u0438\u0432\u0435\u0442 \u548c \u043c\u0438\u0440",
             german = "Gr\u00fc\u00dfe \u548c Tsch\u00fc\u00df",
             greek = "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u548c \u03bb\u03ad\u03be\u03b7")
  for (charset in c("WINDOWS-1252", "WINDOWS-1251", "WINDOWS-1250")) {
    damaged <- vapply(lines, through, "", charset = charset)
    expect_identical(fixMojibake(damaged), lines, info = charset)
  }
  # On a line of its own, with nothing else to repair, it is left: clean
  # text could hold it.
  two <- paste0(lines[["german"]], "\nplain \u548c line")
  expect_identical(fixMojibake(through(two, "WINDOWS-1252")),
                   paste0(lines[["german"]], "\nplain \u00e5\u2019\u0152 line"))
})

test_that("letters beyond the Basic Multilingual Plane are read back from their four bytes", {
  # Gothic, Old Italic and Deseret words inside English, German, Swedish,
  # Italian and Russian text, and a Deseret sentence of its own.
  lines <- c(
    gothic_en = "The Gothic word \U00010341\U00010330\U00010339\U0001033D\U00010343 means bread.",
    gothic_de = "Wulfila schrieb \U00010334\U00010339\U0001033D\U00010330 f\u00fcr \u201eeins\u201c.",
    gothic_sv = "P\u00e5 gotiska heter guden \U00010332\U00010345\U00010333.",
    italic_it = "L'alfabeto etrusco: \U00010300\U00010301\U00010302\U00010303 e cos\u00ec via.",
    italic_ru = "\u041d\u0430\u0434\u043f\u0438\u0441\u044c \U00010300\U00010314\U00010304 \u043d\u0430 \u043a\u0430\u043c\u043d\u0435",
    deseret = "\U00010414\U0001043B\U00010445\U0001042F\U00010449\U0001042F\U0001043B",
    deseret_en = "In Deseret, \U00010412\U00010429\U0001043A \U00010414\U0001043B\U00010445\U0001042F\U00010449\U0001042F\U0001043B."
  )
  for (charset in c("WINDOWS-1252", "ISO-8859-1", "WINDOWS-1252+WINDOWS-1252")) {
    expect_identical(fixMojibake(decode_layers(lines, charset)), unname(lines), info = charset)
  }
  # Written as they are, they are clean text.
  expect_identical(fixMojibake(lines), lines)
})

test_that("a lone black square is read back with nothing else to repair on its line", {
  # "\u25a0" is E2 96 A0: "\u00e2\u2013" and a no-break space through WINDOWS-1252,
  # "\u0432\u2013" and one through WINDOWS-1251.
  lines <- c(en = "Status: \u25a0 done",
             de = "\u25a0 Punkt eins",
             ru = "\u0421\u0442\u0430\u0442\u0443\u0441 \u25a0 \u0433\u043e\u0442\u043e\u0432\u043e",
             cy = "Dechrau\u00a0\u25a0 gyda\u2019r rhestr",
             vi = "M\u1ee5c \u25a0 \u0111\u00e3 xong")
  for (charset in c("WINDOWS-1252", "WINDOWS-1251")) {
    expect_identical(fixMojibake(decode_layers(lines, charset)), unname(lines), info = charset)
  }
  # Clean text with the same letters and dashes stays as it is: Welsh
  # "\u00e2" (with) before a spaced dash, French "\u00e9\u2013" before a no-break
  # space, Russian "\u0432 \u2013", and the square written as it is.
  clean <- c("Te \u00e2 \u2013\u00a0llaeth", "l\u2019\u00e9t\u00e9\u2013\u00a0l\u2019hiver",
             "\u0432 \u2013\u00a0\u0434\u043e\u043c\u0435", unname(lines))
  expect_identical(fixMojibake(clean), clean)
})

test_that("the kinds a probe of the system's catalogues found missed are read back", {
  skip_if_not(charsets_known(fixture_charsets), "iconv() lacks a charset of the fixtures")
  # Each row: the charsets it goes through, the text as written.
  cases <- list(
    # letters outside the set once taken as plausible
    c("WINDOWS-1252 MACINTOSH", "\u0f56\u0f40\u0fb2\u0f0b\u0f64\u0f72\u0f66\u0f0b\u0f56\u0f51\u0f7a\u0f0b\u0f63\u0f7a\u0f42\u0f66\u0f0d"),   # Tibetan, subjoined ྲ
    c("WINDOWS-1252 WINDOWS-1251", "\U00010463\U00010467\U00010464\U00010474 \U00010462\U0001047B\U00010464\U0001045B"),   # Shavian
    c("WINDOWS-1252 CP437", "\u0633\u06b5\u0627\u0648\u060c \u0626\u06d5\u0645\u06d5 \u0646\u0648\u0648\u0633\u06cc\u0646\u06ce\u06a9\u06d5"),   # Kurdish ە
    c("WINDOWS-1252 WINDOWS-1251", "\u0410\u0525\u0441\u0443\u0430 \u0431\u044b\u0437\u0448\u04d9\u0430"),   # Abkhaz ԥ
    c("WINDOWS-1252", "\u00fe\u0101 \u01fdrestan dagas"),   # Old English ǽ
    c("WINDOWS-1252 CP437", "\u16a0\u16a2\u16a6\u16a8\u16b1\u16b2"),   # Runic
    c("WINDOWS-1252 ISO-8859-1", "\u0627\u0644\u0645\u0644\u0641 \u202a/tmp/a.txt\u202c \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f"),   # direction marks
    # points and marks stacked on one letter (a dagesh and a vowel, a shadda and a vowel)
    c("WINDOWS-1252 MACINTOSH", "\u05d4\u05b7\u05d1\u05bc\u05b7\u05d9\u05b4\u05ea \u05d2\u05b8\u05bc\u05d3\u05d5\u05b9\u05dc"),
    c("WINDOWS-1252 WINDOWS-1251", "\u0642\u064e\u0631\u064e\u0623\u064e \u0627\u0644\u0652\u0645\u064f\u0639\u064e\u0644\u0651\u0650\u0645\u064f"),
    # signs real text sets against letters
    c("CP437 WINDOWS-1252", "tarda 10 \u00b5s"),
    c("CP437 WINDOWS-1252", "la col\u00b7lecci\u00f3"),
    c("WINDOWS-1252 MACINTOSH", "imatge de %d\u00d7%d"),
    # a lead capital before a no-break space glued to a word
    c("WINDOWS-1252 WINDOWS-1250", "\u0160iandien lyja"),
    c("WINDOWS-1252", "Gr\u00e0cies per tot"),
    # "»" opening a quotation
    c("CP437", "das Feld \u00bbName\u00ab ist leer"),
    # a letter before "“" with no "„" before it on the line
    c("WINDOWS-1252", "ACCI\u00d3: desa el fitxer"),
    # "Â" before a sign, after a capital
    c("WINDOWS-1252", "dit \u00abADIEU\u00bb"),
    c("WINDOWS-1252", "TOTAL\u00a0: 42"),
    c("WINDOWS-1252", "foto de 4\u00d76 cm, o 1000 \u00d7 1000"),
    # mojibake glued to ASCII letters
    c("WINDOWS-1252 MACINTOSH CP437", "\u043e\u0448\u0438\u0431\u043a\u0430 \u0432 %s\u043c\u043e\u0434\u0443\u043b\u0435"),
    c("WINDOWS-1252 WINDOWS-1251", "--name=FOO\u2013\u0418\u041c\u042f"),
    # a first reading whose deeper one is a lone rare ideograph ("дії" and 䳿)
    c("WINDOWS-1252 ISO-8859-1", "\u0442\u0435\u0440\u043c\u0456\u043d \u0434\u0456\u0457")
  )
  for (case in cases) {
    for (charset in strsplit(case[1], " ", fixed = TRUE)[[1]]) {
      expect_identical(fixMojibake(decode_as(case[2], charset)), case[2], info = paste(charset, case[2]))
    }
  }
  # Clean text of the same kinds stays as it is: the signs written as they
  # are, a Russian preposition before a no-break space, Portuguese capitals,
  # a quotation opened with "„", Latin glued to Cyrillic, »…« quotes.
  clean <- c("10 \u00b5s", "col\u00b7lecci\u00f3", "640\u00d7480", "\u0412\u00a0\u041c\u043e\u0441\u043a\u0432\u0435",
             "IRM\u00c3\u00a0DO", "\u201eACCI\u00d3\u201c", "BFD\u0418\u041c\u042f", "a \u00bbb\u00ab c", "IRM\u00c3\u201d",
             "\u0f56\u0f40\u0fb2\u0f0b\u0f64\u0f72\u0f66", "\u0410\u0525\u0441\u0443\u0430")
  expect_identical(fixMojibake(clean), clean)
})

test_that("values repeated across batches get the answer of their first reading", {
  # More values than one batch (8192), so that later repeats are answered
  # from the answer table: each must be what its own reading gives, a
  # latin1 repeat is translated, and every invalid repeat is counted.
  latin1 <- "caf\xe9"
  Encoding(latin1) <- "latin1"
  pool <- c("caf\u00c3\u00a9", "\u00d0\u00bf\u00d1\u20ac\u00d0\u00b8", "S\u00c3O PAULO", "caf\u00e9",
            "plain", NA, latin1, "\xff\xfe")
  x <- rep(pool, length.out = 30000)
  expect_warning(fixed <- fixMojibake(x), "3750 values that are not valid UTF-8", class = "lorvane_warning")
  alone <- suppressWarnings(vapply(pool, fixMojibake, "", USE.NAMES = FALSE))
  expect_identical(fixed, rep(alone, length.out = 30000))
  expect_identical(alone[1:5], c("caf\u00e9", "\u043f\u0440\u0438", "S\u00c3O PAULO", "caf\u00e9", "plain"))
  expect_identical(unique(Encoding(fixed[seq(7, 30000, by = 8)])), "UTF-8")
  # Values that hardly repeat read the same as when each is read alone.
  distinct <- paste(rep(pool[1:4], length.out = 20000), seq_len(20000))
  expect_identical(fixMojibake(distinct), vapply(distinct, fixMojibake, "", USE.NAMES = FALSE))
})

test_that("x that is no character vector or data frame is refused, naming x", {
  for (bad in list(1:3, NULL, list("a"), factor("caf\u00c3\u00a9"), TRUE)) {
    expect_error(fixMojibake(bad), class = "lorvane_error")
    expect_error(fixMojibake(bad), "`x` must be a character vector or a data frame, not ")
  }
})

test_that("one long line of mojibake is repaired whole", {
  skip_if_not(charsets_known(c("WINDOWS-1252", "WINDOWS-1251")), "iconv() lacks a charset of the fixtures")
  # Minified HTML and logs are one line: sentences of several languages
  # through WINDOWS-1252, and Russian ones through WINDOWS-1251, some
  # hundred kilobytes each without a newline.
  by_language <- split(sentences$text, sentences$language)
  latin <- paste(unlist(by_language[c("french", "german", "spanish", "czech", "polish")]), collapse = " ")
  russian <- paste(by_language[["russian"]], collapse = " ")
  for (case in list(c(latin, "WINDOWS-1252"), c(russian, "WINDOWS-1251"))) {
    text <- paste(rep(case[1], ceiling(2e5 / nchar(case[1], "bytes"))), collapse = " ")
    fixed <- fixMojibake(decode_as(text, case[2]))
    # (Compared word by word, so that a failure shows the words.)
    words <- strsplit(c(fixed, text), " ", fixed = TRUE)
    expect_identical(unique(words[[1]][words[[1]] != words[[2]]]), character(), info = case[2])
    expect_identical(fixed, text, info = case[2])
  }
})

test_that("Ctrl-C and time limits stop the repair of one long line", {
  skip_on_cran()
  skip_on_os("windows")
  skip_if_not(charsets_known("WINDOWS-1252"), "iconv() lacks WINDOWS-1252")
  # A single line of over 2 MB of mojibake: each call takes a while, and
  # the signal comes in the middle of one.
  french <- paste(sentences$text[sentences$language == "french"], collapse = " ")
  line <- decode_as(french, "WINDOWS-1252")
  line <- paste(rep(line, ceiling(2.2e6 / nchar(line, "bytes"))), collapse = " ")
  found <- interrupt_child(c(
    sprintf("line <- readRDS(%s)", deparse(local({ f <- tempfile(); saveRDS(line, f); f }))),
    "limited <- function(expr) tryCatch({",
    "  setTimeLimit(elapsed = 0.2, transient = TRUE); expr; 'finished'",
    "}, error = conditionMessage, finally = setTimeLimit())",
    "started <- as.numeric(Sys.time())",
    "out <- list(limit = limited(for (i in 1:1000) fixMojibake(line)),",
    "            limit_took = as.numeric(Sys.time()) - started)",
    "started <- as.numeric(Sys.time())",
    "out$threaded <- limited(for (i in 1:1000) fixMojibake(rep(line, 4), threads = 2))",
    "out$threaded_took <- as.numeric(Sys.time()) - started",
    "ready()",
    "out$interrupt <- tryCatch({ for (i in 1:1000) fixMojibake(line); 'finished' },",
    "                          interrupt = function(e) 'caught')",
    "out$ended <- as.numeric(Sys.time())",
    "out$after <- fixMojibake('caf\\u00c3\\u00a9')",
    "save_result(out)"
  ), after = 1)
  expect_identical(found$found$limit, "reached elapsed time limit")
  expect_lt(found$found$limit_took, 2)
  expect_identical(found$found$threaded, "reached elapsed time limit")
  expect_lt(found$found$threaded_took, 2)
  expect_identical(found$found$interrupt, "caught")
  # Answered within half a second of the signal on an idle machine; the
  # margin is for loaded ones.
  expect_lt(found$found$ended - found$sent, 1.5)
  expect_identical(found$found$after, "caf\u00e9")
})

test_that("a value's repair does not depend on the values repaired before it in the call", {
  skip_if_not(charsets_known(fixture_charsets), "iconv() lacks a charset of the fixtures")
  # A worker keeps its buffers from value to value: short values after a
  # long one, of every kind, in both orders, are repaired as they are alone.
  kinds <- c(mojibake_pure_kinds(sentences), mojibake_mixed_kinds(sentences),
             mojibake_lossy_kinds(sentences))
  set.seed(26)
  x <- sample(unlist(lapply(kinds, `[[`, "input"), use.names = FALSE), 400)
  long <- paste(x, collapse = "\n")
  alone <- vapply(c(long, x), fixMojibake, "", USE.NAMES = FALSE)
  expect_identical(fixMojibake(c(long, x)), alone)
  expect_identical(fixMojibake(rev(c(long, x))), rev(alone))
  expect_false(identical(alone[-1], x))
})

test_that("any number of threads gives the same answers", {
  skip_if_not(charsets_known(fixture_charsets), "iconv() lacks a charset of the fixtures")
  kinds <- c(mojibake_pure_kinds(sentences), mojibake_mixed_kinds(sentences),
             mojibake_lossy_kinds(sentences))
  x <- c(unlist(lapply(kinds, `[[`, "input"), use.names = FALSE),
         unlist(mojibake_clean_kinds(sentences, mojibake_lookalikes(fixture_dir)), use.names = FALSE),
         NA, "", "plain", "caf\xe9")
  names(x) <- seq_along(x)
  one <- suppressWarnings(fixMojibake(x, threads = 1))
  for (threads in c(2, 4)) {
    expect_warning(many <- fixMojibake(x, threads = threads), "1 value that is not valid UTF-8",
                   class = "lorvane_warning")
    expect_identical(many, one)
  }
  df <- data.frame(a = x[1:500], b = factor(x[501:1000]))
  expect_identical(fixMojibake(df, threads = 3), fixMojibake(df, threads = 1))
  # The option is the default.
  old <- options(Lorvane.threads = 2)
  on.exit(options(old))
  expect_identical(suppressWarnings(fixMojibake(x)), one)
  for (bad in list(0, -1, 1.5, NA, "2", c(1, 2))) {
    expect_error(fixMojibake("caf\u00c3\u00a9", threads = bad), "`threads` must be", class = "lorvane_error")
  }
})
