# toUTF8File(): files to UTF-8 on disk, a piece at a time, all or nothing.

write_bytes <- function(bytes, fileext = ".txt") {
  path <- tempfile(fileext = fileext)
  writeBin(bytes, path)
  path
}

file_bytes <- function(path) readBin(path, "raw", file.size(path))

`%||%` <- function(x, y) if (is.null(x)) y else x

gzip_copy <- function(path) {
  out <- tempfile(fileext = ".gz")
  con <- gzfile(out, "wb")
  writeBin(file_bytes(path), con)
  close(con)
  out
}

# Whether a folder holds a temporary output left behind.
leftovers <- function(folder) {
  list.files(folder, pattern = "\\.lorvane-", all.files = TRUE)
}

# Texts whose bytes cross every kind of piece edge: multi-byte characters,
# shift states, surrogate pairs, a composing converter, CR LF.
edge_texts <- function() {
  japanese <- "\u6628\u65e5\u306e\u5348\u5f8c\u3001\u53cb\u9054\u3068\u53e4\u3044\u795e\u793e\u3092\u8a2a\u306d\u307e\u3057\u305f\u3002"
  list(
    utf8 = list(enc2utf8(paste(japanese, "caf\u00e9 \U0001F600\n")), "UTF-8", NULL),
    shift_jis = list(paste0(japanese, "\r\n", japanese, "\r\n"), "CP932", "SHIFT_JIS"),
    euc_jp = list(paste(japanese, japanese), "EUC-JP", "EUC-JP"),
    iso_2022_jp = list(paste("abc", japanese, "def", japanese, "\n"), "ISO-2022-JP", "ISO-2022-JP"),
    gb18030 = list("\u4e0a\u4e2a\u5468\u672b \U0001F600 \u00e9\u4e2d\u6587", "GB18030", "GB18030"),
    utf16 = list("Emoji \U0001F600\U0001F680 caf\u00e9\r\n", "UTF-16", "UTF-16"),
    utf32be = list("\u0432\u0435\u0441\u043d\u0430 \U00020BB7", "UTF-32BE", "UTF-32BE"),
    hebrew = list("\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u05e2\u05d5\u05b9\u05dc\u05b8\u05dd", "WINDOWS-1255", "WINDOWS-1255")
  )
}

test_that("files convert to the text their writer meant", {
  samples <- read_samples()
  dir <- system.file("extdata", package = "Lorvane")
  paths <- file.path(dir, samples$file)
  outputs <- replicate(length(paths), tempfile())
  got <- toUTF8File(paths, outputs)
  expect_identical(as.vector(got), outputs)
  expect_identical(attr(got, "from"), samples$charset)
  expected <- toUTF8(lapply(paths, file_bytes))
  for (k in seq_along(paths)) {
    expect_identical(rawToChar(file_bytes(outputs[k])), enc2native(expected[k]),
                     info = samples$file[k])
  }
  # Compressed input gives the same output.
  again <- toUTF8File(gzip_copy(paths[7]), tempfile())
  expect_identical(file_bytes(again), file_bytes(outputs[7]))
  # HZ, which the package decodes itself.
  hz <- write_bytes(charToRaw("~{<:Ky2;S{#,NpJ)l6HK!#~} a~~b ~\nc"))
  out <- toUTF8File(hz, tempfile())
  expect_identical(attr(out, "from"), "HZ-GB-2312")
  expect_identical(rawToChar(file_bytes(out)),
                   enc2native("\u5df1\u6240\u4e0d\u6b32\uff0c\u52ff\u65bd\u65bc\u4eba\u3002 a~b c"))
})

test_that("the output is the same however the content is cut into pieces", {
  convert_files <- getFromNamespace("convert_files", "Lorvane")
  set.seed(11)
  cuts <- list(1, 2, 3, c(1, 4, 2, 7), sample(1:40, 30, TRUE), 4093)
  for (name in names(edge_texts())) {
    case <- edge_texts()[[name]]
    bytes <- iconv(strrep(case[[1]], 3), "UTF-8", case[[2]], toRaw = TRUE)[[1]]
    sources <- list(plain = write_bytes(bytes))
    sources$gz <- gzip_copy(sources$plain)
    whole <- tempfile()
    convert_files(sources$plain, whole, case[[3]], NA_character_, 1e6, 1e9)
    # As toUTF8() converts the bytes all at once (a composing converter
    # gives precomposed letters).
    expect_identical(rawToChar(file_bytes(whole)),
                     enc2native(without_problems(toUTF8(list(bytes), from = case[[3]] %||% "UTF-8"))),
                     info = name)
    for (source in names(sources)) {
      for (cut in cuts) {
        out <- tempfile()
        convert_files(sources[[source]], out, case[[3]], NA_character_, 1e6, cut)
        expect_identical(file_bytes(out), file_bytes(whole),
                         info = paste(name, source, paste(cut, collapse = ",")))
      }
    }
  }
})

test_that("a file whose first non-ASCII letter comes late is judged by it", {
  late <- tempfile()
  line <- iconv("\u0416\u0443\u0440\u043d\u0430\u043b \u043f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440 \u0434\u0440\u0443\u0437\u044c\u044f \u0438 \u0441\u043e\u0441\u0435\u0434\u0438",
                "UTF-8", "WINDOWS-1251")
  writeLines(c(rep("plain ascii line", 2e5), rep(line, 3)), late, useBytes = TRUE)
  expect_identical(detectFileEncoding(late, bytes = 1e6), "ASCII")
  out <- toUTF8File(late, tempfile())
  expect_identical(attr(out, "from"), "WINDOWS-1251")
  text <- readLines(out, encoding = "UTF-8")
  expect_identical(length(text), 200003L)
  expect_identical(text[2e5 + 1], iconv(line, "WINDOWS-1251", "UTF-8"))
  # All plain ASCII: the ASCII answer, the same bytes.
  ascii <- write_bytes(charToRaw(strrep("plain words\n", 2e5)))
  out <- toUTF8File(ascii, tempfile(), bytes = 1000)
  expect_identical(attr(out, "from"), "ASCII")
  expect_identical(file_bytes(out), file_bytes(ascii))
})

test_that("single-byte text is named without the detector only when it leaves no doubt", {
  quick_judge <- getFromNamespace("quick_judge", "Lorvane")
  samples <- read_samples()
  dir <- system.file("extdata", package = "Lorvane")
  bytes_of <- function(file) file_bytes(file.path(dir, file))
  thai <- bytes_of("thai.tis-620.txt")
  thai <- thai[!thai %in% charToRaw(" \n.,")] # written without spaces: may be CJK
  taken <- samples[!samples$charset %in% c("ASCII", "UTF-8", "SHIFT_JIS", "EUC-JP",
                                           "ISO-2022-JP", "GB18030", "BIG5", "UHC"), ]
  # Each sample of a single-byte charset, and a longer Thai text without
  # spaces, whose clean reading is too long to be CJK text by chance.
  cases <- c(setNames(lapply(taken$file, bytes_of), taken$file),
             list(`thai without spaces` = rep(thai, 6)))
  expected <- c(taken$charset, "TIS-620")
  for (k in seq_along(cases)) {
    name <- names(cases)[k]
    path <- write_bytes(cases[[k]])
    expect_identical(quick_judge(cases[[k]]), expected[k], info = name)
    expect_identical(detectFileEncoding(path), expected[k], info = name)
    out <- toUTF8File(path, tempfile())
    expect_identical(attr(out, "from"), expected[k], info = name)
    expect_identical(rawToChar(file_bytes(out)),
                     enc2native(as.vector(toUTF8(list(cases[[k]]), from = expected[k]))),
                     info = name)
  }
  # Polish whose letters ISO-8859-2, ISO-8859-16 and WINDOWS-1250 all read
  # alike: the first ISO name, never the Romanian page's.
  polish <- c("Krak\u00f3w", "Gda\u0144sk", "ma\u0142\u017ce\u0144stwo", "dzie\u0144",
              "s\u0142o\u0144ce", "Wroc\u0142aw", "Pozna\u0144", "\u017c\u00f3\u0142w")
  alike <- charToRaw(iconv(paste(rep(polish, 4), collapse = " nad "), "UTF-8", "ISO-8859-2"))
  expect_identical(quick_judge(alike), "ISO-8859-2")
  # In doubt, the detector's answer: CJK text, escapes, a control byte, a
  # short Thai text that may be CJK, a lone letter two charsets read alike
  # well.
  doubts <- c(setNames(lapply(samples$file[samples$charset %in% c("SHIFT_JIS", "EUC-JP",
                                "ISO-2022-JP", "GB18030", "BIG5", "UHC")], bytes_of),
                       samples$file[samples$charset %in% c("SHIFT_JIS", "EUC-JP",
                                "ISO-2022-JP", "GB18030", "BIG5", "UHC")]),
              list(control = c(bytes_of("french.windows-1252.txt"), as.raw(1)),
                   `short thai without spaces` = thai,
                   `lone accent` = charToRaw("voil\xe0 tout")))
  for (name in names(doubts)) {
    path <- write_bytes(doubts[[name]])
    expect_identical(quick_judge(doubts[[name]]), NA_character_, info = name)
    expect_identical(attr(toUTF8File(path, tempfile()), "from"), detectFileEncoding(path),
                     info = name)
  }
})

test_that("files of few accented letters are read as their letters read best", {
  # Menus, settings, CSV and code in which a handful of letters decide the
  # charset: the detector's name for the first five reads them as capitals
  # or box drawing inside words ("Kopi\u017dren"); the last three it names right,
  # and a reading the letters alone favour ("\u00c1ra\u00f0yti" for
  # Lithuanian) must not take that away.
  cases <- list(
    list("ISO-8859-1", paste0("\" Menu translations\nmenutrans &Copy<Tab>\"+y &Kopi\u00ebren\n",
         "menutrans &Installed Ge\u00efnstalleerd\nmenutrans &Preview &Voorbeeld\n")),
    list("WINDOWS-1252", "[window]\ntitle = Fen\u00eatre\nedit = \u00c9dition\nwidth = 800\n"),
    list("ISO-8859-2", paste0("# label: Zapisz jako\nhelp <- \"Wyj\u015bcie\"\n",
         "source <- \"\u0179r\u00f3d\u0142o\"\n")),
    list("KOI8-U", paste0("id,key,label\n1,window,\"\u0412\u0456\u043a\u043d\u043e\"\n",
         "2,open,\"\u0412\u0456\u0434\u043a\u0440\u0438\u0442\u0438\"\n",
         "3,hedgehog,\"\u0407\u0436\u0430\u043a\"\n")),
    list("KOI8-R", paste0("menutrans &File &\u0424\u0430\u0439\u043b\nmenutrans &Edit ",
         "&\u041f\u0440\u0430\u0432\u043a\u0430\nmenutrans E&xit \u0412\u044b\u0445\u043e\u0434\n")),
    list("WINDOWS-1257", "[labels]\nsave = \u012era\u0161yti\nhelp = \u017dinynas\nlimit = 30\n"),
    list("WINDOWS-1250", "menutrans &Save &Ulo\u017eit\nmenutrans &Help &N\u00e1pov\u011bda\n"),
    list("WINDOWS-1251", "[labels]\nsave = \u0417\u0430\u0445\u0430\u0432\u0430\u0446\u044c\nhelp = Help\n")
  )
  for (case in cases) {
    text <- enc2utf8(case[[2]])
    path <- write_bytes(iconv(text, "UTF-8", case[[1]], toRaw = TRUE)[[1]])
    out <- toUTF8File(path, tempfile())
    expect_identical(file_bytes(out), charToRaw(text), info = case[[1]])
    # Cyrillic siblings are told apart by name too: KOI8-R reads \u0456 \u0457 as boxes.
    if (startsWith(case[[1]], "KOI8")) expect_identical(attr(out, "from"), case[[1]])
  }
})

test_that("invalid bytes: NA, nothing written and a warning saying where", {
  folder <- tempfile()
  dir.create(folder)
  good <- write_bytes(charToRaw(enc2utf8("caf\u00e9\n")))
  bad <- write_bytes(c(charToRaw("first line\nsecond \xc3\xa9 line\nthird "), as.raw(0xff),
                       charToRaw(" end\n")))
  outputs <- file.path(folder, c("good.txt", "bad.txt", "missing.txt"))
  w <- NULL
  got <- withCallingHandlers(
    toUTF8File(c(good, bad, file.path(folder, "no-such")), outputs, from = "UTF-8"),
    warning = function(cnd) {
      w <<- cnd
      invokeRestart("muffleWarning")
    })
  expect_identical(as.vector(got), c(outputs[1], NA, NA))
  expect_identical(file.exists(outputs), c(TRUE, FALSE, FALSE))
  expect_identical(leftovers(folder), character())
  expect_s3_class(w, "lorvane_warning")
  expect_match(conditionMessage(w), "^2 files were not converted and got NA: ")
  expect_match(conditionMessage(w), "invalid in UTF-8 at byte 32 \\(line 3\\)")
  expect_match(conditionMessage(w), "no-such")
  # With `sub`, the bad bytes are replaced and counted.
  expect_warning(out <- toUTF8File(bad, tempfile(), from = "UTF-8", sub = "byte"),
                 "1 file had invalid bytes replaced: .*: 1 byte\\. ")
  expect_identical(attr(out, "problems")$reason, "1 invalid byte replaced")
  expect_identical(readLines(out, encoding = "UTF-8")[3], "third <ff> end")
})

test_that("an existing output is refused, or replaced whole", {
  folder <- tempfile()
  dir.create(folder)
  source <- write_bytes(charToRaw(iconv("Stra\u00dfe\n", "UTF-8", "latin1")))
  existing <- file.path(folder, "out.txt")
  writeLines("keep me", existing)
  Sys.chmod(existing, "640")
  expect_error(toUTF8File(source, existing), class = "lorvane_error",
               regexp = "`output` exists already")
  expect_error(toUTF8File(source, source, from = "latin1"), class = "lorvane_error",
               regexp = "`output` exists already")
  expect_identical(readLines(existing), "keep me")
  # A file that fails part way leaves the existing output as it was.
  gz <- file_bytes(gzip_copy(write_bytes(rep(file_bytes(source), 5000))))
  truncated <- write_bytes(gz[seq_len(length(gz) - 20)])
  expect_warning(got <- toUTF8File(truncated, existing, from = "latin1", overwrite = TRUE),
                 "truncated gzip data")
  expect_identical(as.vector(got), NA_character_)
  expect_identical(readLines(existing), "keep me")
  expect_identical(leftovers(folder), character())
  # Replaced whole, keeping its permissions; the source itself too.
  toUTF8File(source, existing, from = "latin1", overwrite = TRUE)
  expect_identical(readLines(existing, encoding = "UTF-8"), "Stra\u00dfe")
  expect_identical(as.character(file.mode(existing)), "640")
  toUTF8File(source, source, from = "latin1", overwrite = TRUE)
  expect_identical(readLines(source, encoding = "UTF-8"), "Stra\u00dfe")
})

test_that("Ctrl-C mid-file leaves no partial output and the old one whole", {
  skip_on_cran()
  skip_on_os("windows")
  folder <- tempfile()
  dir.create(folder)
  existing <- file.path(folder, "out.txt")
  writeLines("keep me", existing)
  found <- interrupt_child(c(
    sprintf("existing <- %s", deparse(existing)),
    "big <- tempfile()",
    "con <- file(big, 'wb')",
    "line <- charToRaw(iconv(strrep('\\u0416\\u0443\\u0440\\u043d\\u0430\\u043b ', 20), 'UTF-8', 'WINDOWS-1251'))",
    "for (i in 1:40) writeBin(rep(c(line, as.raw(10)), 2e4), con)",
    "close(con)",
    "ready()",
    "out <- tryCatch({ toUTF8File(rep(big, 20), c(existing, replicate(19, tempfile())),",
    "                             overwrite = TRUE); 'finished' },",
    "                interrupt = function(e) 'interrupted')",
    "save_result(out)"
  ), after = 0.3)$found
  expect_identical(found, "interrupted")
  expect_identical(readLines(existing), "keep me")
  expect_identical(leftovers(folder), character())
})

test_that("wrong arguments are refused with a lorvane_error naming them", {
  source <- write_bytes(charToRaw("abc"))
  cases <- list(
    list(quote(toUTF8File(1, "a")), "^`path` must be"),
    list(quote(toUTF8File(source, 1)), "^`output` must be"),
    list(quote(toUTF8File(c(source, source), tempfile())), "^`output` must be .* as long as `path` \\(2\\)"),
    list(quote(toUTF8File(source, NA_character_)), "^`output` must be"),
    list(quote(toUTF8File(source, tempfile(), from = 1)), "^`from` must be"),
    list(quote(toUTF8File(source, tempfile(), sub = 1)), "^`sub` must be"),
    list(quote(toUTF8File(source, tempfile(), bytes = 0)), "^`bytes` must be"),
    list(quote(toUTF8File(source, tempfile(), overwrite = NA)), "^`overwrite` must be"),
    list(quote(toUTF8File(c(source, source), rep(tempfile(), 2))), "^`output` names the same file twice")
  )
  for (case in cases) {
    err <- tryCatch(eval(case[[1]]), error = identity)
    expect_s3_class(err, "lorvane_error")
    expect_match(conditionMessage(err), case[[2]], info = deparse(case[[1]]))
  }
})

# n small files (2-4 KB) of the shipped sample texts, in their charsets and
# in UTF-8 and UTF-16LE, cycled; their charsets and the UTF-8 each becomes.
small_files <- function(n, folder = tempfile("small")) {
  samples <- read_samples()
  samples <- samples[samples$charset != "ASCII", ]
  utf8 <- enc2utf8(toUTF8(lapply(samples$text, charToRaw), from = samples$charset))
  contents <- c(lapply(samples$text, charToRaw), lapply(utf8, charToRaw),
                iconv(utf8, "UTF-8", "UTF-16LE", toRaw = TRUE))
  charsets <- rep(c("", "UTF-8", "UTF-16LE"), each = nrow(samples))
  charsets[seq_len(nrow(samples))] <- samples$charset
  contents <- lapply(seq_along(contents), function(k) {
    rep(contents[[k]], ceiling(2048 / length(contents[[k]])) + k %% 3)
  })
  dir.create(folder, showWarnings = FALSE)
  which <- (seq_len(n) - 1L) %% length(contents) + 1L
  paths <- file.path(folder, sprintf("in-%05d.txt", seq_len(n)))
  for (i in seq_len(n)) writeBin(contents[[which[i]]], paths[i])
  expected <- lapply(seq_along(contents), function(k) {
    charToRaw(enc2utf8(toUTF8(contents[k], from = charsets[k])))
  })
  list(paths = paths, charset = charsets[which], expected = expected[which])
}

# Whether each output is the whole expected text, or absent where `failed`.
expect_whole_or_absent <- function(outputs, expected, failed) {
  expect_false(any(file.exists(outputs[failed])))
  expect_identical(lapply(outputs[!failed], file_bytes), expected[!failed])
}

test_that("many small files go in place whole, in batches, a failure among them", {
  # Past one batch (256 files), a bad file and an unreadable one among them.
  files <- small_files(600)
  bad <- c(17L, 300L, 599L)
  writeBin(as.raw(c(0x41, 0xff, 0xfe, 0x42)), files$paths[bad[1]])
  unlink(files$paths[bad[2]])
  from <- files$charset
  from[bad[3]] <- "SHIFT_JIS"
  writeBin(as.raw(c(0x82, 0xa0, 0x82)), files$paths[bad[3]]) # a character cut off
  for (threads in c(1L, 3L)) {
    folder <- tempfile("out")
    dir.create(folder)
    outputs <- file.path(folder, basename(files$paths))
    expect_warning(got <- toUTF8File(files$paths, outputs, from = from, threads = threads),
                   "3 files were not converted", class = "lorvane_warning")
    expect_identical(which(is.na(got)), bad, info = threads)
    expect_identical(attr(got, "problems")$index, bad)
    expect_whole_or_absent(outputs, files$expected, seq_along(outputs) %in% bad)
    expect_identical(leftovers(folder), character())
  }
  # With judging, the same files give the same outputs (UTF-16 without a
  # mark is left out: some of those texts get no name).
  folder <- tempfile("judged")
  dir.create(folder)
  outputs <- file.path(folder, basename(files$paths))
  good <- setdiff(which(files$charset != "UTF-16LE"), bad)
  got <- toUTF8File(files$paths[good], outputs[good])
  expect_identical(attr(got, "from"), files$charset[good])
  expect_whole_or_absent(outputs[good], files$expected[good], logical(length(good)))
})

test_that("a full file system fails the files that do not fit, and only those", {
  skip_on_cran()
  skip_if_not(Sys.info()[["sysname"]] == "Linux", "mounts a small tmpfs")
  skip_if_not(identical(unname(Sys.info()[["effective_user"]]), "root"), "mounts a small tmpfs")
  folder <- tempfile("full")
  dir.create(folder)
  mounted <- system2("mount", c("-t", "tmpfs", "-o", "size=128k", "tmpfs", shQuote(folder)),
                     stdout = FALSE, stderr = FALSE) == 0
  skip_if_not(mounted, "cannot mount a tmpfs here")
  on.exit(system2("umount", shQuote(folder)), add = TRUE)
  files <- small_files(80)
  outputs <- file.path(folder, basename(files$paths))
  # Outputs found are replaced only by whole files, else kept.
  for (output in outputs[1:8]) writeLines("keep me", output)
  for (threads in c(1L, 2L)) {
    expect_warning(got <- toUTF8File(files$paths, outputs, from = files$charset,
                                     overwrite = TRUE, threads = threads),
                   "No space left on device", class = "lorvane_warning")
    failed <- is.na(got)
    expect_true(any(failed) && !all(failed), info = threads)
    expect_match(attr(got, "problems")$reason, "No space left on device")
    for (i in which(failed)) {
      if (i <= 8) {
        expect_true(identical(readLines(outputs[i]), "keep me") ||
                      identical(file_bytes(outputs[i]), files$expected[[i]]))
      }
    }
    placed <- which(!failed)
    expect_whole_or_absent(outputs[placed], files$expected[placed], logical(length(placed)))
    expect_identical(leftovers(folder), character())
    unlink(outputs[-(1:8)])
  }
})

test_that("Ctrl-C on many small files, one thread, ends the call at once", {
  skip_on_cran()
  skip_on_os("windows")
  files <- small_files(20000)
  folder <- tempfile("out")
  dir.create(folder)
  saveRDS(files, file.path(folder, "..files.rds"))
  run <- interrupt_child(c(
    sprintf("folder <- %s", deparse(folder)),
    "files <- readRDS(file.path(folder, '..files.rds'))",
    "outputs <- file.path(folder, basename(files$paths))",
    "ready()",
    "r <- tryCatch({ toUTF8File(files$paths, outputs, threads = 1); 'finished' },",
    "              interrupt = function(e) 'interrupted')",
    "ended <- as.numeric(Sys.time())",
    "save_result(list(r = r, ended = ended))"
  ), after = 1)
  expect_identical(run$found$r, "interrupted")
  # Uninterrupted, the call runs for many seconds; a fault shows as seconds
  # of delay (the latency itself is measured in bench/small-files.R).
  expect_lt(run$found$ended - run$sent, 3)
  outputs <- file.path(folder, basename(files$paths))
  placed <- file.exists(outputs)
  expect_lt(sum(placed), length(outputs))
  expect_whole_or_absent(outputs, files$expected, !placed)
  expect_identical(leftovers(folder), character())
})

test_that("Latvian in WINDOWS-1257 with typographic quotes is read as written", {
  # The detector says ISO-8859-13, whose reading holds C1 controls for the
  # quotes and dashes; of the charsets that read them, WINDOWS-1252 turns
  # the Latvian letters into others.
  texts <- c(
    paste("Programma nevarēja atvērt failu „dati.txt“ – pārbaudiet, vai tas eksistē un vai jums ir",
      "tiesības to lasīt. Šī kļūda rodas arī tad, ja disks ir pilns — lūdzu, atbrīvojiet vietu un",
      "mēģiniet vēlreiz. Iestatījumi tiks saglabāti tikai pēc tam, kad nospiedīsiet pogu „Labi“."),
    paste("Fails „atskaite.csv“ ir saglabāts mapē „Dokumenti“ – to var atvērt ar jebkuru izklājlapu",
      "programmu. Ja rakstzīmes izskatās dīvaini, pārliecinieties, ka kodējums ir pareizs — citādi",
      "garumzīmes un mīkstinājuma zīmes pazudīs, un teksts kļūs grūti lasāms ikvienam lietotājam."))
  paths <- vapply(iconv(texts, "UTF-8", "WINDOWS-1257", toRaw = TRUE), function(b) {
    path <- tempfile(); writeBin(b, path); path
  }, "")
  outputs <- replicate(length(paths), tempfile())
  got <- toUTF8File(paths, outputs)
  expect_identical(attr(got, "from"), rep("WINDOWS-1257", 2))
  for (k in seq_along(texts)) {
    written <- rawToChar(file_bytes(outputs[k]))
    Encoding(written) <- "UTF-8"
    expect_identical(written, texts[k])
  }
  unlink(c(paths, outputs))
})
