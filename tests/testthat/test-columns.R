# One source, one charset: toUTF8(pool = TRUE) and detectSharedEncoding()
# judge a column from all its distinct values. The fixtures are made by
# tools/make-column-fixtures.R: fields of 8 to 24 characters cut from texts
# written for them, each with the text it was cut from.

fixtures <- readRDS(test_path("fixtures", "columns.rds"))
single_column <- function(source, cut = 1L) {
  at <- which(vapply(fixtures$single, `[[`, "", "sources") == source)[cut]
  fixtures$fields[fixtures$single[[at]]$ids, ]
}
mixed_column <- function(sources) {
  names <- vapply(fixtures$mixed, function(col) paste(col$sources, collapse = "+"), "")
  fixtures$fields[fixtures$mixed[[which(names == sources)[1]]]$ids, ]
}

test_that("short fields of one source: misnamed by the detector value by value, right pooled", {
  cases <- c("romanian/ISO-8859-16" = "ISO-8859-16", "esperanto/ISO-8859-3" = "ISO-8859-3",
             "czech/IBM852" = "IBM852", "polish/ISO-8859-2" = "ISO-8859-2")
  for (source in names(cases)) {
    col <- single_column(source)
    own <- detectEncoding(col$value)
    alone <- vapply(seq_along(own), function(i) if (!nzchar(own[i])) NA_character_ else
      as.vector(suppressWarnings(toUTF8(col$value[i], from = own[i]))), "")
    expect_gt(sum(is.na(alone) | alone != col$truth), 10)
    expect_identical(without_problems(suppressWarnings(toUTF8(col$value))), col$truth, info = source)
    expect_identical(detectSharedEncoding(col$value), cases[[source]], info = source)
    # The same bytes as a list of raw vectors are the same column.
    raws <- lapply(col$value, charToRaw)
    expect_identical(without_problems(suppressWarnings(toUTF8(raws))), col$truth, info = source)
    expect_identical(detectSharedEncoding(raws), cases[[source]], info = source)
  }
})

test_that("a column that mixes sources keeps its groups apart and has no name", {
  for (sources in c("russian/KOI8-R+russian/WINDOWS-1251",
                    "bulgarian/WINDOWS-1251+bulgarian/IBM855",
                    "chinese_simplified/GB18030+chinese_traditional/EUC-TW")) {
    col <- mixed_column(sources)
    expect_warning(got <- toUTF8(col$value),
                   "^20 of 40 elements that are not plain ASCII were read in a charset other than the column's",
                   class = "lorvane_warning")
    expect_identical(without_problems(got), col$truth, info = sources)
    # Each value read in its own source's charset.
    expect_identical(attr(got, "from"), fixtures$sources$charset[match(col$source, fixtures$sources$source)],
                     info = sources)
    expect_identical(detectSharedEncoding(col$value), NA_character_, info = sources)
  }
  # A few sentences, each from another system: too few values for any
  # group, so each keeps the charset it is named alone. One charset for
  # all would read the KOI8-R sentence as Shift_JIS half-width katakana.
  written <- c("L'\u00e9t\u00e9 dernier, j'ai pay\u00e9 25 \u20ac pour une cr\u00eape.",
               "\u0414\u043e\u0441\u0442\u0430\u0432\u043a\u0430 \u043e\u043f\u043e\u0437\u0434\u0430\u043b\u0430 \u043d\u0430 \u0434\u0432\u0430 \u0434\u043d\u044f, \u043a\u0443\u0440\u044c\u0435\u0440 \u043d\u0435 \u043f\u043e\u0437\u0432\u043e\u043d\u0438\u043b.",
               "\u4fdd\u5b58\u5148\u306f C:\\\u30c7\u30fc\u30bf\\\u5831\u544a\u66f8 \u3067\u3059\u3002")
  bytes <- c(iconv(written[1], "UTF-8", "WINDOWS-1252"), iconv(written[2], "UTF-8", "KOI8-R"),
             iconv(written[3], "UTF-8", "CP932"))
  expect_identical(without_problems(suppressWarnings(toUTF8(bytes))), written)
  expect_identical(detectSharedEncoding(bytes), NA_character_)
})

test_that("a column of fields of many sources reads each as it reads alone", {
  # Twelve fields of each of the fixtures' sources: what a few sources'
  # groups tell does not hold here, and each value alone is more often right
  # (97% here, against 86% when they were judged as a few sources).
  set.seed(3)
  by_source <- split(seq_len(nrow(fixtures$fields)), fixtures$fields$source)
  rows <- unlist(lapply(by_source, function(at) at[sample.int(length(at), 12)]))
  x <- fixtures$fields$value[rows]
  truth <- fixtures$fields$truth[rows]
  expect_gt(length(unique(detectEncoding(x))), 20)
  got <- suppressWarnings(toUTF8(x))
  alone <- suppressWarnings(toUTF8(x, pool = FALSE))
  expect_identical(attr(got, "from"), attr(alone, "from"))
  expect_identical(as.vector(got), as.vector(alone))
  expect_gt(mean(got == truth, na.rm = TRUE), 0.95)
  expect_identical(detectSharedEncoding(x), NA_character_)
  # No charset is the column's, so none is said to be read otherwise.
  warned <- character()
  withCallingHandlers(toUTF8(x), warning = function(w) {
    warned <<- c(warned, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  expect_false(any(grepl("other than the column's", warned)))
  # Order and repeats change nothing.
  y <- c(rev(x), x[1:5])
  expect_identical(attr(suppressWarnings(toUTF8(y)), "from"), attr(alone, "from")[c(rev(seq_along(x)), 1:5)])
})

test_that("a column whose name misreads one of its sources has no name", {
  # Ten Czech words in WINDOWS-1250 beside ten Greek ones: WINDOWS-1250
  # reads the Greek bytes as Latin letters ("\u010d\u00dc\u00eb\u00e1\u00f3\u00f3\u00e1" for a word), which
  # the letter model finds far less plausible than the Greek reading.
  czech <- c("\u0159eka", "\u010daj", "\u017eena", "d\u016fm", "k\u016f\u0148", "\u0161\u0165\u00e1va",
             "\u010f\u00e1bel", "\u0148adro", "\u00fater\u00fd", "je\u0161t\u011b")
  greek <- c("\u03b8\u03ac\u03bb\u03b1\u03c3\u03c3\u03b1", "\u03ae\u03bb\u03b9\u03bf\u03c2", "\u03b2\u03bf\u03c5\u03bd\u03cc",
             "\u03bd\u03b5\u03c1\u03cc", "\u03c8\u03c9\u03bc\u03af", "\u03c3\u03c0\u03af\u03c4\u03b9",
             "\u03b4\u03c1\u03cc\u03bc\u03bf\u03c2", "\u03bf\u03c5\u03c1\u03b1\u03bd\u03cc\u03c2", "\u03c6\u03af\u03bb\u03bf\u03c2",
             "\u03c0\u03cc\u03bb\u03b7")
  mixes <- data.frame(first = "WINDOWS-1250", second = c("ISO-8859-7", "WINDOWS-1253"))
  for (k in seq_len(nrow(mixes))) {
    x <- c(iconv(czech, "UTF-8", mixes$first[k]), iconv(greek, "UTF-8", mixes$second[k]))
    info <- paste(mixes$first[k], mixes$second[k])
    # Named WINDOWS-1250 before, which gave the Greek words as Latin letters.
    expect_identical(detectSharedEncoding(x), NA_character_, info = info)
    got <- suppressWarnings(toUTF8(x))
    expect_identical(without_problems(got), c(czech, greek), info = info)
    # The Greek words in a Greek charset (ISO-8859-7 and WINDOWS-1253 read them alike).
    expect_identical(attr(got, "from")[1:10], rep(mixes$first[k], 10), info = info)
    expect_true(all(attr(got, "from")[11:20] %in% c("ISO-8859-7", "WINDOWS-1253")), info = info)
    expect_identical(detectSharedEncoding(rev(x)), NA_character_, info = info)
  }
})

# Each pair once got one name, which read the second source wrong: Russian
# as Turkish letters (\u00e0\u00f2\u00e5\u00eb, which no Turkish value has), Turkish \u0131 and
# \u015f as WINDOWS-1256's direction marks inside words, KOI8-R as IBM866
# box drawing. The first source's own values say which letters it uses.
apart_turkish <- c("ak\u015famlar\u0131", "\u0131\u015f\u0131\u011f\u0131", "g\u00fczel de\u011fil",
             "kap\u0131dan \u00e7\u0131kt\u0131", "ya\u011fmurlu", "s\u0131cak \u00e7ay", "k\u0131\u015f g\u00fcn\u00fc")
apart_pairs <- list(
  list("ISO-8859-9", apart_turkish, "WINDOWS-1251",
       c("\u0441\u0430\u0442\u044c", "\u0430\u0442\u0435\u043b", "\u043d\u0430\u0441", "\u0432\u043e\u0434\u0430", "\u043b\u0435\u0442\u043e", "\u0434\u043e\u043c", "\u0440\u0435\u043a\u0430")),
  list("ISO-8859-9", apart_turkish, "WINDOWS-1256",
       c("\u0645\u0633\u0627\u0621 \u0627\u0644\u062e\u064a\u0631", "\u0627\u0644\u0628\u064a\u062a \u0627\u0644\u0643\u0628\u064a\u0631", "\u0634\u0627\u0631\u0639 \u0627\u0644\u0645\u062f\u064a\u0646\u0629",
         "\u0633\u0648\u0642 \u0642\u062f\u064a\u0645", "\u0628\u0627\u0628 \u0627\u0644\u062f\u0627\u0631", "\u0646\u0647\u0631 \u0635\u063a\u064a\u0631")),
  list("IBM866", c("\u0432\u0435\u0447\u0435\u0440\u043e\u043c \u043c\u044b", "\u043f\u0438\u043b\u0438 \u0447\u0430\u0439 \u0434\u043e\u043c\u0430", "\u0437\u0438\u043c\u043d\u044f\u044f \u043d\u043e\u0447\u044c",
                   "\u0441\u043d\u0435\u0433 \u043d\u0430 \u043a\u0440\u044b\u0448\u0435", "\u043f\u0435\u043a\u043b\u0430 \u043f\u0438\u0440\u043e\u0433\u0438", "\u043a\u0430\u0442\u0430\u043b\u0438\u0441\u044c \u043d\u0430 \u0441\u0430\u043d\u043a\u0430\u0445"),
       "KOI8-R", c("\u0434\u043e\u043b\u0433\u0430\u044f \u0437\u0438\u043c\u043d\u044f\u044f \u043d\u043e\u0447\u044c", "\u0431\u0430\u0431\u0443\u0448\u043a\u0430 \u043f\u0435\u043a\u043b\u0430 \u043f\u0438\u0440\u043e\u0433\u0438",
                   "\u0434\u0435\u0442\u0438 \u043a\u0430\u0442\u0430\u043b\u0438\u0441\u044c \u043d\u0430 \u0441\u0430\u043d\u043a\u0430\u0445", "\u0441\u043e\u0431\u0430\u043a\u0430 \u0441\u043f\u0430\u043b\u0430 \u0443 \u043f\u0435\u0447\u043a\u0438",
                   "\u043c\u044b \u043f\u0438\u043b\u0438 \u0447\u0430\u0439 \u0432\u0435\u0447\u0435\u0440\u043e\u043c", "\u0441\u043d\u0435\u0433 \u043b\u0435\u0436\u0430\u043b \u043d\u0430 \u043a\u0440\u044b\u0448\u0435")))
expect_pair_apart <- function(case) {
  x <- c(iconv(case[[2]], "UTF-8", case[[1]]), iconv(case[[4]], "UTF-8", case[[3]]))
  info <- paste(case[[1]], "+", case[[3]])
  expect_identical(detectSharedEncoding(x), NA_character_, info = info)
  got <- suppressWarnings(toUTF8(x))
  expect_identical(without_problems(got), c(case[[2]], case[[4]]), info = info)
  expect_identical(attr(got, "from"), rep(c(case[[1]], case[[3]]), lengths(case[c(2, 4)])), info = info)
}

test_that("a second source is told by its letters, not taken into the first", {
  for (case in apart_pairs) expect_pair_apart(case)
})

test_that("a value left over by the groups is read where its reading is plainest", {
  # Turkish fields beside Hebrew and Russian ones. "\u0131zlar\u0131 seyre", named
  # WINDOWS-1250 alone, was read in WINDOWS-1255, which gives its \u0131 as
  # direction marks inside a word (and with uchardet 0.0.8, which names
  # "ak\u015famlar\u0131" IBM865, WINDOWS-1256 did the same beside Arabic above).
  sources <- list(
    list("ISO-8859-8", c("\u05d5\u05d0\u05e0\u05d9 \u05d4\u05db\u05e0\u05ea\u05d9 \u05ea\u05d4. \u05dc\u05d0", "\u05d9\u05dd \u05d4\u05d9\u05dc\u05d3\u05d9\u05dd \u05e9\u05d9",
                         "\u05d7\u05e7\u05d5 \u05d1\u05db\u05d3\u05d5\u05e8 \u05d1\u05e4\u05d0\u05e8\u05e7,", "\u05d5\u05d0\u05d5\u05e8\u05d6. \u05d1\u05dc\u05d9\u05dc\u05d4 \u05d4\u05e9\u05de\u05d9\u05d9",
                         "\u05d1\u05d5\u05e7\u05e8 \u05e7\u05de\u05ea\u05d9", "\u05dd \u05d4\u05d9\u05d5 \u05d1\u05d4\u05d9\u05e8\u05d9\u05dd")),
    list("ISO-8859-9", c("\u0131zlar\u0131 seyre", "a top oynad\u0131, ben", "kalkt\u0131m ve paza", "na bah\u00e7esinde",
                         "de \u00e7ay demledim. Ak\u015fam", "yeme\u011finde mercimek \u00e7or", "lerden bahsetti. \u00d6",
                         "biber ve ekmek ald\u0131", "z Ay\u015fe han\u0131mla kar\u015f\u0131la", "ki \u00e7i\u00e7ek")),
    list("ISO-8859-5", c("\u0433\u0440\u0430\u043b\u0438 \u0432 \u043c\u044f\u0447 \u0432", "\u0440\u0438\u043b \u0447\u0430\u0439. \u041d\u0430",
                         ". \u041d\u043e\u0447\u044c\u044e \u043d\u0435\u0431\u043e \u0431\u044b\u043b\u043e \u044f", "\u043f\u0430\u0440\u043a\u0435, \u0430 \u044f \u0437\u0430\u0432\u0430")))
  x <- unlist(lapply(sources, function(s) iconv(s[[2]], "UTF-8", s[[1]])))
  truth <- unlist(lapply(sources, `[[`, 2))
  expect_identical(detectSharedEncoding(x), NA_character_)
  got <- suppressWarnings(toUTF8(x))
  expect_identical(without_problems(got), truth)
  expect_identical(attr(got, "from")[7:16], rep("ISO-8859-9", 10))
  expect_identical(without_problems(suppressWarnings(toUTF8(rev(x)))), rev(truth))
})

test_that("a few short values of one source are one column", {
  # Few short values of one source, in many languages and charsets: the kind
  # of column a user meets (towns of one region, names of one form), written
  # for these tests on other words than the column fixtures' texts.
  few_values <- list(
    list("WINDOWS-1251", c("\u041c\u043e\u0441\u043a\u0432\u0430", "\u041a\u0438\u0435\u0432", "\u041c\u0438\u043d\u0441\u043a")),
    list("WINDOWS-1251", c("\u0421\u043e\u0444\u0438\u044f", "\u041f\u043b\u043e\u0432\u0434\u0438\u0432", "\u0412\u0430\u0440\u043d\u0430", "\u0411\u0443\u0440\u0433\u0430\u0441")),
    list("KOI8-R", c("\u0445\u043b\u0435\u0431", "\u043c\u043e\u043b\u043e\u043a\u043e", "\u0441\u044b\u0440", "\u043c\u0430\u0441\u043b\u043e")),
    list("WINDOWS-1250", c("Plze\u0148", "\u010cesk\u00e9 Bud\u011bjovice", "Hradec Kr\u00e1lov\u00e9", "\u00dast\u00ed nad Labem")),
    list("WINDOWS-1253", c("\u0391\u03b8\u03ae\u03bd\u03b1", "\u03a0\u03ac\u03c4\u03c1\u03b1", "\u0392\u03cc\u03bb\u03bf\u03c2")),
    list("WINDOWS-1255", c("\u05d7\u05d9\u05e4\u05d4", "\u05d0\u05d9\u05dc\u05ea", "\u05e2\u05db\u05d5")),
    list("WINDOWS-1254", c("\u0130zmir", "Mu\u011fla", "\u00c7anakkale", "E\u015fki\u015fehir")),
    list("WINDOWS-1252", c("M\u00fcnchen", "K\u00f6ln", "D\u00fcsseldorf", "N\u00fcrnberg")),
    # Named ISO-8859-13 pooled ("\u00a3\u00f3d\u00bc"), WINDOWS-1250 one by one ("\u0141\u00f3d\u013d").
    list("ISO-8859-2", c("\u0141\u00f3d\u017a", "Gda\u0144sk", "Krak\u00f3w", "Wroc\u0142aw")),
    # Named WINDOWS-1250, which reads \u0105 and \u015b as \u00b1 and \u00b6.
    list("ISO-8859-2", c("mokre li\u015bcie", "w g\u0142\u0105b lasu",
                         "ciep\u0142y wiecz\u00f3r", "mi\u0119dzy stare sosny")),
    list("EUC-KR", c("\uc11c\uc6b8", "\ubd80\uc0b0", "\ub300\uad6c", "\uc778\ucc9c", "\uad11\uc8fc")),
    list("GB18030", c("\u5317\u4eac", "\u4e0a\u6d77", "\u5e7f\u5dde", "\u6df1\u5733", "\u6210\u90fd")),
    list("BIG5", c("\u53f0\u5317", "\u9ad8\u96c4", "\u53f0\u4e2d", "\u65b0\u7af9")),
    list("IBM866", c("\u0440\u0430\u0434", "\u043f\u0438\u0440\u043e\u0433", "\u043a\u043e\u0442", "\u0440\u0435\u043a\u0430", "\u0434\u043e\u043c")),
    list("WINDOWS-1256", c("\u0627\u0644\u0642\u0627\u0647\u0631\u0629", "\u062f\u0645\u0634\u0642", "\u0628\u063a\u062f\u0627\u062f")),
    list("TIS-620", c("\u0e40\u0e0a\u0e35\u0e22\u0e07\u0e43\u0e2b\u0e21\u0e48", "\u0e20\u0e39\u0e40\u0e01\u0e47\u0e15", "\u0e02\u0e2d\u0e19\u0e41\u0e01\u0e48\u0e19")),
    # Icelandic cut mid-word, named ISO-8859-13 or ISO-8859-2 one by one and
    # once pooled so ("vi\u0161" for "vi\u00f0"): the short-value judge reads each in a
    # Latin-1 charset, and the letter model finds that reading of them all plainer.
    list("WINDOWS-1252", c("umrin f\u00f6rum vi\u00f0 o", "\u00fagbrau\u00f0, og vi\u00f0 bor\u00f0u", "sa nor\u00f0urlj\u00f3si",
                           "g. Stundum sj\u00e1u", "num \u00e1 hverjum m", "ft nor\u00f0ur \u00ed land a\u00f0 hei",
                           "\u00f6kur og r", "synda \u00ed heit")),
    list("ISO-8859-1", c("ansa nor\u00f0urlj\u00f3sin", "og r\u00fagbrau\u00f0, og vi\u00f0 b", "gar snj\u00f3rinn kemur.",
                         ", \u00fear sem sj\u00f3ri", "nni l\u00e6ra a\u00f0 syn")),
    list("WINDOWS-1252", c("eim me\u00f0 \u00feorsk og \u00fdsu. Amma bakar flatk\u00f6kur og r\u00fagbr",
                           "\u00fati \u00e1 fir\u00f0inum. Veturinn er dim", "ga, tr\u00f6ll og hetjur fyrri alda.",
                           "sk\u00ed\u00f0i \u00feegar snj\u00f3rinn kemur. \u00cd b\u00f3kasafninu \u00ed",
                           "mrin f\u00f6rum vi\u00f0 oft nor\u00f0ur"))
  )

  for (case in few_values) {
    x <- iconv(case[[2]], "UTF-8", case[[1]])
    info <- paste(case[[1]], case[[2]][1])
    name <- detectSharedEncoding(x)
    # A name, and one that reads every value right.
    expect_false(is.na(name), info = info)
    expect_identical(as.vector(toUTF8(x, from = name)), case[[2]], info = info)
    got <- toUTF8(x)
    expect_identical(without_problems(got), case[[2]], info = info)
    expect_identical(unique(attr(got, "from")), name, info = info)
    # Order and repeats change nothing.
    y <- c(rev(x), NA, x[1])
    expect_identical(detectSharedEncoding(y), name, info = info)
    expect_identical(without_problems(toUTF8(y)), c(rev(case[[2]]), NA, case[[2]][1]), info = info)
  }
})

test_that("a value whose own answer no other value shares is read in the column's one charset", {
  # "\ud65c\uc131\ud654" (the last) has an own answer no other field has; beside
  # twenty Korean fields, whose pairs its Hangul shares few of, it came out
  # as ISO-8859-5 Cyrillic and left the column without a name.
  korean <- c("\ud30c\uc77c \uc5f4\uae30", "\ud30c\uc77c \uc800\uc7a5", "\uc774\ub984\uacfc \ud06c\uae30", "\uc218\uc815\ud55c \uc2dc\uac04", "\ud3f4\ub354 \uc0ad\uc81c", "\ud074\ub9bd\ubcf4\ub4dc\uc5d0 \ubcf5\uc0ac", "\uc124\uc815 \uc120\ud0dd", "\ub3c4\uc6c0\ub9d0 \ubb38\uc11c", "\ud504\ub85c\uadf8\ub7a8 \uc885\ub8cc", "\uac80\uc0c9 \uacb0\uacfc", "\uc0ac\uc6a9\uc790 \uc774\ub984", "\uc554\ud638\uac00 \ud2c0\ub9bd\ub2c8\ub2e4", "\uc791\uc5c5 \uc131\uacf5", "\ub370\uc774\ud130 \uc190\uc2e4", "\ub124\ud2b8\uc6cc\ud06c \uc5f0\uacb0", "\uc2dc\uc2a4\ud15c \uc124\uc815", "\ucc3d \ud06c\uae30", "\ud3b8\uc9d1 \uba54\ub274", "\ub3c4\uad6c \ubaa8\uc74c", "\ubc84\uc804 \ubcf4\uae30", "\ud65c\uc131\ud654")
  for (charset in c("EUC-KR", "UHC")) {
    x <- iconv(korean, "UTF-8", charset)
    name <- detectSharedEncoding(x)
    expect_false(is.na(name), info = charset)
    expect_identical(as.vector(toUTF8(x, from = name)), korean, info = charset)
    got <- toUTF8(x)
    expect_identical(as.vector(got), korean, info = charset)
    expect_identical(unique(attr(got, "from")), name, info = charset)
    expect_identical(detectSharedEncoding(rev(x)), name, info = charset)
  }
})

test_that("values a sibling of the column's charset reads stay in the column", {
  # Lithuanian in WINDOWS-1257: the detector names most values ISO-8859-13,
  # which has no typographic quotes or dashes, and those with them
  # WINDOWS-1252 ("\u201e\u00deal" for "\u201e\u017dal"). WINDOWS-1257, the sibling
  # of ISO-8859-13, reads them all plausibly, so it is the column's charset.
  # Reading the Korean of a UHC column as Han in EUC-JP is no such case: the
  # letter model does not weigh two-byte readings, and the sources stay apart.
  cases <- list(
    list(charset = "WINDOWS-1257", values = c(
      "Vakar \u201e\u017dalgirio\u201c arenoje", "sal\u0117 buvo pilna \u017emoni\u0173",
      "Mokytoja pasak\u0117: \u201eRytoj\u201c", "ra\u0161ysime diktant\u0105", "Senel\u0117 kep\u0117 pyrag\u0105",
      "vaikai \u017eaid\u0117 kieme", "gatv\u0117s \u2013 siauros", "namai \u2013 seni",
      "kur yra \u201eAu\u0161ros\u201c vartai?", "Up\u0117 teka pro sodyb\u0105", "ten gyvena gerv\u0117s",
      "\u0160e\u0161tadien\u012f va\u017eiuosime", "\u012f j\u016br\u0105 \u2013 jei nelis")),
    list(charset = "WINDOWS-1257", values = c(
      "\u201eR\u012bga\u201c \u2013 galvaspils\u0113ta", "Latvij\u0101 ir daudz me\u017eu", "skolot\u0101ja st\u0101sta",
      "\u016bdens ir auksts", "\u201eDzintars\u201c kon\u010dert\u0101", "me\u017e\u0101 \u2013 v\u0113j\u0161",
      "ce\u013c\u0161 uz j\u016bru", "za\u013c\u0161 un z\u012bl\u0161", "k\u0101p\u0113c tu raudi?",
      "\u0123imene sv\u0113tkos"))
  )
  for (case in cases) {
    x <- iconv(case$values, "UTF-8", case$charset)
    info <- case$values[1]
    expect_identical(detectSharedEncoding(x), case$charset, info = info)
    got <- toUTF8(x)
    expect_identical(without_problems(got), case$values, info = info)
    expect_identical(unique(attr(got, "from")), case$charset, info = info)
    expect_identical(without_problems(toUTF8(rev(x))), rev(case$values), info = info)
  }
  korean <- c("\uc624\ub298\uc740 \ub0a0\uc528\uac00 \uc88b\uc2b5\ub2c8\ub2e4", "\ud559\uad50\uc5d0 \uac11\ub2c8\ub2e4",
              "\uc800\ub141\uc744 \uba39\uc5c8\uc5b4\uc694", "\uce5c\uad6c\ub97c \ub9cc\ub0ac\uc2b5\ub2c8\ub2e4",
              "\ucc45\uc744 \uc77d\uc2b5\ub2c8\ub2e4", "\uc11c\uc6b8\uc5d0 \uc0b4\uc544\uc694")
  japanese <- c("\u4eca\u65e5\u306f\u6674\u308c\u3067\u3059", "\u5b66\u6821\u3078\u884c\u304d\u307e\u3059",
                "\u53cb\u9054\u306b\u4f1a\u3044\u307e\u3057\u305f", "\u672c\u3092\u8aad\u307f\u307e\u3059",
                "\u6771\u4eac\u306b\u4f4f\u3093\u3067\u3044\u307e\u3059", "\u304a\u8336\u3092\u98f2\u307f\u307e\u3057\u3087\u3046",
                "\u96fb\u8eca\u304c\u9045\u308c\u307e\u3057\u305f", "\u5c71\u306b\u767b\u308a\u307e\u3057\u305f",
                "\u65b0\u3057\u3044\u9774\u3092\u8cb7\u3044\u307e\u3057\u305f", "\u5915\u65b9\u306b\u5e30\u308a\u307e\u3059")
  x <- c(iconv(korean, "UTF-8", "UHC"), iconv(japanese, "UTF-8", "EUC-JP"))
  expect_identical(without_problems(suppressWarnings(toUTF8(x))), c(korean, japanese))
  expect_identical(detectSharedEncoding(x), NA_character_)
})

test_that("valid UTF-8 of another script is read in the column's charset", {
  # IBM866 "\u0440\u0430\u0434" (E0 A0 A4) is valid UTF-8, which reads it as a
  # Samaritan letter: no script of the column.
  words <- c("\u0440\u0430\u0434", "\u043f\u0438\u0440\u043e\u0433", "\u043a\u043e\u0442", "\u0440\u0435\u043a\u0430", "\u0434\u043e\u043c", "\u043b\u0435\u0441")
  x <- iconv(words, "UTF-8", "IBM866")
  expect_true(validUTF8(x[1]))
  expect_identical(detectSharedEncoding(x), "IBM866")
  expect_identical(detectSharedEncoding(rev(x)), "IBM866")
  expect_identical(without_problems(toUTF8(x)), words)
  # UTF-8 of the column's own script stays UTF-8, and is said so.
  x <- c(iconv(c("\u0445\u043b\u0435\u0431", "\u043c\u043e\u043b\u043e\u043a\u043e", "\u0441\u044b\u0440"), "UTF-8", "KOI8-R"), "\u043c\u0430\u0441\u043b\u043e")
  expect_warning(got <- toUTF8(x), "1 of 4 elements that are not plain ASCII was read in a charset other than the column's KOI8-R \\(UTF-8: 1\\)")
  expect_identical(attr(got, "from"), c("KOI8-R", "KOI8-R", "KOI8-R", "UTF-8"))
  expect_identical(detectSharedEncoding(x), NA_character_)
})

test_that("valid UTF-8 that reads as a sign or letter no other value has is read in the column's charset", {
  # Each first word is valid UTF-8 in its charset: IBM866 "\u0442\u043e\u043c" as the one
  # sign U+2BAC, IBM855 "\u043d\u0430" as the rare Cyrillic U+0520, GB18030 "\u5f55" as "\u00bc".
  cases <- list(
    list("IBM866", c("\u0442\u043e\u043c", "\u0434\u043e\u043c", "\u043b\u0435\u0441", "\u043a\u043e\u0442", "\u043c\u043e\u0441\u0442", "\u043e\u043a\u043d\u043e")),
    list("IBM855", c("\u043d\u0430", "\u0432\u043e\u0434\u0430", "\u043b\u0435\u0441", "\u043c\u0438\u0440", "\u043e\u043a\u043d\u043e", "\u0441\u044b\u0440")),
    list("GB18030", c("\u5f55", "\u6587\u4ef6", "\u6253\u5f00", "\u4fdd\u5b58", "\u540d\u79f0", "\u65f6\u95f4")))
  for (case in cases) {
    x <- iconv(case[[2]], "UTF-8", case[[1]])
    expect_true(validUTF8(x[1]))
    expect_identical(detectSharedEncoding(x), case[[1]], info = case[[1]])
    expect_identical(detectSharedEncoding(rev(x)), case[[1]], info = case[[1]])
    got <- toUTF8(x)
    expect_identical(as.vector(got), case[[2]], info = case[[1]])
    expect_identical(attr(got, "from"), rep(case[[1]], length(x)), info = case[[1]])
  }
  # A UTF-8 value with a letter new to the column stays UTF-8 where the
  # column's charset reads it as mojibake: Polish in a French column.
  french <- c("\u00e9t\u00e9", "for\u00eat", "ch\u00e2teau", "gar\u00e7on", "\u00e9l\u00e8ve")
  x <- c(iconv(french, "UTF-8", "WINDOWS-1252"), "\u0142\u00f3d\u017a")
  got <- suppressWarnings(toUTF8(x))
  expect_identical(as.vector(got), c(french, "\u0142\u00f3d\u017a"))
  expect_identical(attr(got, "from")[6], "UTF-8")
})

test_that("the answer depends on the set of distinct values only", {
  set.seed(19)
  cols <- list(mixed_column("russian/KOI8-R+russian/WINDOWS-1251")$value,
               mixed_column("french/WINDOWS-1252+polish/WINDOWS-1250")$value,
               single_column("vietnamese/VISCII", 5)$value,
               # More short values than the pooled judgement takes (64 KB):
               # which of them it takes must not depend on their order.
               paste(rep(single_column("czech/IBM852")$value, 40), rep(1:40, each = 113)))
  for (k in seq_along(cols)) {
    x <- cols[[k]]
    y <- c(sample(x), NA, "", sample(x, 7))
    latin1 <- y
    Encoding(latin1) <- "latin1" # another mark on the same bytes
    expect_identical(detectSharedEncoding(y), detectSharedEncoding(x), info = k)
    expect_identical(detectSharedEncoding(latin1), detectSharedEncoding(x), info = k)
    once <- suppressWarnings(toUTF8(x))
    expected <- as.vector(once)[match(y, x)]
    expected[which(y == "")] <- ""
    got <- suppressWarnings(toUTF8(y))
    expect_identical(without_problems(got), expected, info = k)
    # Each value read in the same charset wherever it stands.
    from <- attr(once, "from")[match(y, x)]
    from[which(y == "")] <- "ASCII"
    expect_identical(attr(got, "from"), from, info = k)
  }
  expect_gt(sum(nchar(cols[[4]], "bytes")), 65536)
})

test_that("UTF-16 values without NUL, marked in either byte order or not, are read as a fresh converter reads each", {
  # The judgement reads a UTF-16 value as toUTF8(x, from = "UTF-16") does:
  # a mark sets the byte order of that value only, a second mark is text.
  u16 <- function(text, order, marks) {
    bytes <- iconv(text, "UTF-8", paste0("UTF-16", order), toRaw = TRUE)[[1]]
    mark <- if (order == "LE") as.raw(c(0xFF, 0xFE)) else as.raw(c(0xFE, 0xFF))
    rawToChar(c(rep(mark, marks), bytes))
  }
  words <- c("\u4e2d\u6587\u5b57\u7b26\u96c6", "\u6f22\u5b57\u306e\u8aad\u307f\u65b9",
             "\ud55c\uad6d\uc5b4\ubb38\uc7a5", "\u6771\u4eac\u90fd\u5e81\u820e",
             "\u5317\u4eac\u5927\u5b66\u6821")
  x <- c(u16(words[1], "LE", 1), u16(words[2], "BE", 1), u16(words[3], "LE", 2),
         u16(words[4], "BE", 2), u16(words[5], "LE", 0))
  Encoding(x) <- "bytes"
  alone <- suppressWarnings(toUTF8(x, from = "UTF-16"))
  pooled <- toUTF8(x)
  expect_identical(attr(pooled, "from"), rep("UTF-16", 5))
  expect_identical(as.vector(pooled), as.vector(alone))
  expect_identical(detectSharedEncoding(x), "UTF-16")
  # Two high surrogates after a big-endian mark: no UTF-16 reading, so no
  # name that reads every value (read little-endian, it would be two letters).
  odd <- c(x, rawToChar(as.raw(c(0xFE, 0xFF, 0xD8, 0x41, 0xD8, 0x41))))
  Encoding(odd) <- "bytes"
  expect_true(is.na(suppressWarnings(toUTF8(odd[6], from = "UTF-16"))))
  expect_identical(detectSharedEncoding(odd), NA_character_)
})

test_that("the judgement gives the same answers on several threads", {
  # The readings and odd spots are made on the workers: 25 fields of each
  # of eight sources have many charsets accepted, each spotted on them;
  # every field of every source in one column is many sources, each value
  # weighed alone on the workers.
  eight <- c("russian/KOI8-R", "greek/ISO-8859-7", "korean/UHC", "polish/ISO-8859-2",
             "turkish/ISO-8859-9", "hebrew/WINDOWS-1255", "japanese/SHIFT_JIS", "arabic/WINDOWS-1256")
  rows <- unlist(lapply(eight, function(s) head(which(fixtures$fields$source == s), 25)))
  cols <- list(eight = fixtures$fields$value[rows],
               all = fixtures$fields$value,
               mixed = mixed_column("russian/KOI8-R+russian/WINDOWS-1251")$value,
               single = single_column("polish/ISO-8859-2")$value)
  for (k in names(cols)) {
    x <- cols[[k]]
    one <- suppressWarnings(toUTF8(x, threads = 1L))
    expect_identical(suppressWarnings(toUTF8(x, threads = 4L)), one, info = k)
    expect_identical(detectSharedEncoding(x, threads = 4L), detectSharedEncoding(x, threads = 1L),
                     info = k)
    if (k %in% c("eight", "all")) expect_gt(length(unique(attr(one, "from"))), 8)
  }
  # The eight sources are judged as one column, which reads some values in
  # other charsets than value by value; all sources are read value by value.
  expect_false(identical(attr(suppressWarnings(toUTF8(cols$eight)), "from"),
                         attr(suppressWarnings(toUTF8(cols$eight, pool = FALSE)), "from")))
  expect_identical(attr(suppressWarnings(toUTF8(cols$all)), "from"),
                   attr(suppressWarnings(toUTF8(cols$all, pool = FALSE)), "from"))
})

test_that("values their own answer settles are converted in it, alike on any threads", {
  # Long values keep their own answer, so they are converted while the rest
  # of the column is judged; the short fields beside them wait for it.
  samples <- read_samples()
  samples <- samples[!samples$charset %in% c("ASCII", "UTF-8"), ]
  high <- vapply(samples$text, function(s) sum(as.integer(charToRaw(s)) >= 0x80), 0)
  long <- high >= 64 | nchar(samples$text, "bytes") >= 256
  expect_gt(sum(long), 5)
  short <- fixtures$fields$value[1:40]
  x <- c(NA, samples$text, "", short, rev(samples$text))
  one <- suppressWarnings(toUTF8(x, threads = 1L))
  expect_identical(suppressWarnings(toUTF8(x, threads = 4L)), one)
  raws <- lapply(x, function(s) if (is.na(s)) NULL else charToRaw(s))
  expect_identical(suppressWarnings(toUTF8(raws, threads = 4L)),
                   suppressWarnings(toUTF8(raws, threads = 1L)))
  at <- 1 + which(long)
  expect_identical(attr(one, "from")[at], samples$charset[long])
  expect_identical(as.vector(one)[at], mapply(iconv, samples$text[long], samples$charset[long],
                                              "UTF-8", USE.NAMES = FALSE))
})

test_that("NA, empty, ASCII and UTF-8 columns", {
  legacy <- iconv("Gr\u00fc\u00dfe aus K\u00f6ln", "UTF-8", "WINDOWS-1252")
  cases <- list(
    list(character(), ""),
    list(c(NA, "", NA), ""),
    list(list(NULL, raw(0), raw(3)), ""),
    list(c("abc", NA, "x y z"), "ASCII"),
    list(c("abc", "caf\u00e9", "\u00fcber"), "UTF-8"),
    list(c(legacy, "caf\u00e9"), NA_character_)
  )
  for (case in cases) {
    expect_identical(detectSharedEncoding(case[[1]]), case[[2]],
                     info = paste(deparse(case[[1]]), collapse = ""))
  }
  # Valid UTF-8 stays UTF-8 beside legacy bytes; names and NA stay.
  expect_warning(got <- toUTF8(c(a = legacy, b = "caf\u00e9", c = NA, d = "")),
                 "^1 of 2 elements that are not plain ASCII was read in a charset other than the column's [A-Z0-9-]+ \\(UTF-8: 1\\)")
  expect_identical(attr(got, "from")[3:4], c(NA, "ASCII"))
  expect_identical(without_problems(got), c(a = "Gr\u00fc\u00dfe aus K\u00f6ln", b = "caf\u00e9", c = NA, d = ""))
  expect_identical(Encoding(got[1:2]), c("UTF-8", "UTF-8"))
})

test_that("data frame columns are each judged on their own", {
  polish <- single_column("polish/ISO-8859-2")[1:40, ]
  german <- single_column("german/WINDOWS-1252")[1:40, ]
  russian <- single_column("russian/KOI8-R")[1:40, ]
  # factor() would sort the levels, which strings marked "bytes" refuse.
  levels <- unique(russian$value)
  ru <- structure(match(russian$value, levels), levels = levels, class = "factor")
  df <- data.frame(id = 1:40, pl = polish$value, de = german$value, ru = ru,
                   stringsAsFactors = FALSE)
  named <- detectSharedEncoding(df)
  expect_identical(names(named), c("pl", "de", "ru"))
  expect_identical(named[c("pl", "ru")], c(pl = "ISO-8859-2", ru = "KOI8-R"))
  # Latin-1 and Windows-1252 read these German fields alike.
  expect_true(named[["de"]] %in% c("ISO-8859-1", "WINDOWS-1252", "ISO-8859-15"))
  got <- toUTF8(df)
  expect_identical(got$pl, polish$truth)
  expect_identical(got$de, german$truth)
  expect_identical(as.character(got$ru), russian$truth)
  expect_identical(got$id, 1:40)
  # The charset each row of each text column was read in.
  from <- attr(got, "from")
  expect_named(from, c("pl", "de", "ru"))
  expect_true(all(lengths(from) == 40L))
  expect_true(all(from$pl %in% c("ISO-8859-2", "ASCII")))
  expect_true(all(from$ru %in% c("KOI8-R", "ASCII")))
  # The Polish and Russian columns together share no charset.
  expect_identical(detectSharedEncoding(c(df$pl, levels(df$ru))), NA_character_)
})

test_that("failures are counted per element, as value by value", {
  png <- as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d))
  x <- list(png, charToRaw("ok"), png, png, NULL)
  for (pool in c(TRUE, FALSE)) {
    expect_warning(got <- toUTF8(x, pool = pool),
                   "^3 elements could not be converted and became NA: element 1: no charset found; ")
    expect_identical(without_problems(got), c(NA, "ok", NA, NA, NA))
    expect_identical(attr(got, "problems"),
                     data.frame(index = c(1L, 3L, 4L), reason = "no charset found",
                                offset = NA_real_))
  }
})

test_that("bad `x` or `pool` is refused with a lorvane_error naming it", {
  cases <- list(
    list(quote(detectSharedEncoding(1:3)), "^`x` must be a character vector"),
    list(quote(detectSharedEncoding(NULL)), "^`x` must be a character vector"),
    list(quote(detectSharedEncoding(list("a"))), "^`x\\[\\[1\\]\\]` must be a raw vector or NULL"),
    list(quote(toUTF8("a", pool = NA)), "^`pool` must be TRUE or FALSE, not NA\\.$"),
    list(quote(toUTF8("a", pool = "yes")), "^`pool` must be TRUE or FALSE, not a character vector\\.$"),
    list(quote(toUTF8("a", pool = c(TRUE, FALSE))), "^`pool` must be TRUE or FALSE, not a logical vector of length 2\\.$"),
    list(quote(toUTF8(data.frame(a = "x"), pool = 1)), "^`pool` must be TRUE or FALSE")
  )
  for (case in cases) {
    err <- tryCatch(eval(case[[1]]), error = identity)
    expect_identical(class(err), c("lorvane_error", "error", "condition"),
                     info = deparse(case[[1]]))
    expect_match(conditionMessage(err), case[[2]], info = deparse(case[[1]]))
  }
})
