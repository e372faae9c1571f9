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
  # Pooled, the column takes the name most of them get and says which are read otherwise.
  expect_false(anyNA(suppressWarnings(toUTF8(strings[misnamed]))))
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
  # An ISO-8859 name that reads some bytes as C1 controls gives way to a
  # charset that reads them all as characters.
  c1 <- mapply(function(r, cs) {
    out <- if (nzchar(cs) && cs != "UTF-8") suppressWarnings(toUTF8(r, from = cs)) else NA
    !is.na(out) && grepl("[\u0080-\u009f]", out)
  }, bytes, named, USE.NAMES = FALSE)
  expect_gte(sum(c1), 5)
  renamed <- detectRawEncoding(bytes[c1])
  expect_false(any(renamed %in% c("", NA) | renamed == named[c1]))
  read <- mapply(function(r, cs) toUTF8(r, from = cs), bytes[c1], renamed, USE.NAMES = FALSE)
  expect_false(any(grepl("[\u0080-\u009f]", read)))
  # Multi-byte answers and every other name stay the detector's.
  kept <- !undefined & !c1 & named != "UTF-8"
  expect_identical(detectRawEncoding(bytes[kept]), named[kept])
})

test_that("an ISO-8859 name whose reading holds C1 controls gives way to one that reads letters", {
  # Czech in WINDOWS-1250: the detector names it ISO-8859-2, which reads
  # the bytes of š, ť and ž (0x9A, 0x9D, 0x9E) as C1 controls.
  czech <- paste(
    "Na návsi stál starý dům a v okně svítila lampa. Ráno jsme vyrazili na",
    "výlet do údolí, kde byla malá kaple a studna. Babička vařila polévku a",
    "děda četl noviny u kamen. Odpoledne jsme šli k řece a dívali se na lodě.",
    "Šťastný řidič přečetl článek o čerstvém sýru a žluťoučký kůň úpěl ďábelské ódy.")
  legacy <- iconv(czech, "UTF-8", "WINDOWS-1250")
  bytes <- charToRaw(legacy)
  expect_gt(length(bytes), 256)  # long enough to keep the detector's answer alone
  expect_identical(detectEncoding(legacy), "ISO-8859-2")
  expect_true(any(bytes >= as.raw(0x80) & bytes <= as.raw(0x9F)))

  expect_identical(detectRawEncoding(list(bytes)), "WINDOWS-1250")
  alone <- toUTF8(legacy, pool = FALSE)
  expect_identical(as.vector(alone), czech)
  expect_identical(attr(alone, "from"), "WINDOWS-1250")

  path <- withr::local_tempfile(fileext = ".txt")
  writeBin(bytes, path)
  expect_identical(detectFileEncoding(path), "WINDOWS-1250")
  out <- withr::local_tempfile(fileext = ".txt")
  toUTF8File(path, out)
  expect_identical(readLines(out, encoding = "UTF-8", warn = FALSE), czech)
})

test_that("of second readings with as few odd spots, the one that reads as text of a language wins", {
  # Latvian and Lithuanian in WINDOWS-1257 with typographic quotes and
  # dashes: the detector says ISO-8859-13, which reads those bytes as C1
  # controls; WINDOWS-1252 reads them with no odd spot too, but turns ā, ē,
  # š into â, ç, ð.
  texts <- c(
    "Nospiediet „Saglabāt“, lai mainītu iestatījumus – izmaiņas stāsies spēkā pēc restartēšanas.",
    "Šī darbība neizdevās — lūdzu, pārbaudiet savienojumu un mēģiniet vēlreiz.",
    paste("Failas „ataskaita.csv“ išsaugotas aplanke „Dokumentai“ – jį galima atverti bet kuria",
      "skaičiuoklės programa. Jei raidės atrodo keistai, įsitikinkite, kad koduotė teisinga — kitaip",
      "nosinės ir paukščiukai dings, o tekstą bus sunku perskaityti kiekvienam naudotojui, ypač spausdinant."))
  bytes <- iconv(texts, "UTF-8", "WINDOWS-1257", toRaw = TRUE)
  strings <- vapply(bytes, rawToChar, "")
  expect_equal(detectEncoding(strings), rep("ISO-8859-13", 3)) # the detector's answer stands
  expect_equal(detectRawEncoding(bytes), rep("WINDOWS-1257", 3))
  expect_equal(as.vector(toUTF8(strings, pool = FALSE)), texts)
})
