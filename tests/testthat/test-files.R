# detectFileEncoding(): each file judged as detectRawEncoding() judges its
# bytes, compressed files on their content, unreadable paths as NA.

write_bytes <- function(bytes, fileext = ".txt") {
  path <- tempfile(fileext = fileext)
  writeBin(bytes, path)
  path
}

compressed_copy <- function(path, type) {
  out <- tempfile(fileext = paste0(".", type))
  con <- switch(type, gz = gzfile(out, "wb"), bz2 = bzfile(out, "wb"),
                xz = xzfile(out, "wb"))
  writeBin(readBin(path, "raw", file.size(path)), con)
  close(con)
  out
}

test_that("files get the answers their bytes get", {
  samples <- read_samples()
  dir <- system.file("extdata", package = "Lorvane")
  paths <- file.path(dir, samples$file)
  expect_identical(detectFileEncoding(paths), samples$charset)
  expect_identical(detectFileEncoding(paths), detectEncoding(samples$text))
  named <- setNames(paths[1:3], c("a", "b", "c"))
  expect_identical(detectFileEncoding(named),
                   setNames(samples$charset[1:3], c("a", "b", "c")))
  expect_identical(detectFileEncoding(character()), character())
})

test_that("UTF-16 and UTF-32 files decode to their text with the name given", {
  texts <- unicode_texts()
  text <- paste(texts, collapse = "")
  cases <- expand.grid(form = c("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"),
                       mark = c(FALSE, TRUE), stringsAsFactors = FALSE)
  paths <- mapply(function(form, mark) {
    write_bytes(unicode_bytes(text, form, mark))
  }, cases$form, cases$mark)
  answers <- detectFileEncoding(paths)
  expect_identical(unname(answers),
                   ifelse(cases$mark, substr(cases$form, 1, 6), cases$form))
  for (k in seq_along(paths)) {
    bytes <- readBin(paths[k], "raw", file.size(paths[k]))
    expect_identical(iconv(list(bytes), answers[[k]], "UTF-8"), text,
                     info = answers[[k]])
  }
})

test_that("gzip, bzip2 and xz files are judged on their content", {
  samples <- read_samples()
  dir <- system.file("extdata", package = "Lorvane")
  picked <- c("KOI8-R", "SHIFT_JIS", "UTF-8")
  plain <- file.path(dir, samples$file[match(picked, samples$charset)])
  utf16 <- write_bytes(unicode_bytes(unicode_texts()[["cjk"]], "UTF-16LE"))
  for (type in c("gz", "bz2", "xz")) {
    packed <- vapply(c(plain, utf16), compressed_copy, "", type = type)
    expect_identical(unname(detectFileEncoding(packed)),
                     c(picked, "UTF-16LE"), info = type)
  }
})

test_that("`bytes` judges only the start of each file", {
  # The first non-ASCII byte comes after 1,000 ASCII bytes.
  samples <- read_samples()
  german <- samples$text[samples$language == "german"]
  path <- write_bytes(c(charToRaw(strrep("a", 1000)), charToRaw(german)))
  gz <- compressed_copy(path, "gz")
  expect_identical(detectFileEncoding(c(path, gz)), c("UTF-8", "UTF-8"))
  expect_identical(detectFileEncoding(c(path, gz), bytes = 1000),
                   c("ASCII", "ASCII"))
  expect_identical(detectFileEncoding(path, bytes = 1e9), "UTF-8")
  # A cut in the middle of a UTF-16 code unit still names UTF-16.
  utf16 <- write_bytes(unicode_bytes(unicode_texts()[["latin"]], "UTF-16BE"))
  expect_identical(detectFileEncoding(utf16, bytes = 11), "UTF-16BE")
})

test_that("unreadable paths give NA and one warning that lists them", {
  good <- write_bytes(charToRaw("plain text"))
  empty <- write_bytes(raw(0))
  missing <- file.path(tempdir(), "no-such-file.txt")
  paths <- c(good, missing, tempdir(), empty, NA)
  got <- NULL
  warnings <- list()
  withCallingHandlers(
    got <- detectFileEncoding(paths),
    warning = function(w) {
      warnings[[length(warnings) + 1]] <<- w
      invokeRestart("muffleWarning")
    })
  expect_identical(without_problems(got), c("ASCII", NA, NA, "", NA))
  expect_identical(attr(got, "problems"),
                   data.frame(index = c(2L, 3L, 5L), path = paths[c(2, 3, 5)],
                              reason = c("No such file or directory", "a directory", "NA")))
  expect_length(warnings, 1)
  expect_s3_class(warnings[[1]], "lorvane_warning")
  message <- conditionMessage(warnings[[1]])
  expect_match(message, "^3 files could not be read")
  expect_match(message, missing, fixed = TRUE)
  expect_match(message, tempdir(), fixed = TRUE)
  expect_match(message, "NA", fixed = TRUE)
})

test_that("corrupt or truncated compressed files get NA and one warning", {
  dir <- system.file("extdata", package = "Lorvane")
  koi8 <- file.path(dir, "russian.koi8-r.txt")
  broken <- list()
  for (type in c("gz", "bz2", "xz")) {
    packed <- readBin(compressed_copy(koi8, type), "raw", 1e6)
    broken[[paste(type, "truncated")]] <- write_bytes(packed[seq_len(length(packed) %/% 2)])
    damaged <- packed
    damaged[20:40] <- as.raw(0xa5)
    broken[[paste(type, "damaged")]] <- write_bytes(damaged)
  }
  paths <- c(koi8, unlist(broken), koi8)
  w <- NULL
  got <- withCallingHandlers(detectFileEncoding(paths), warning = function(cnd) {
    w <<- cnd
    invokeRestart("muffleWarning")
  })
  expect_identical(unname(without_problems(got)), c("KOI8-R", rep(NA, 6), "KOI8-R"))
  expect_s3_class(w, "lorvane_warning")
  expect_match(conditionMessage(w), "^6 files could not be read and got NA: .*truncated gzip data")
  problems <- attr(got, "problems")
  expect_identical(problems$index, 2:7)
  expect_identical(problems$path, unname(paths[2:7]))
  for (type in c("gzip", "bzip2", "xz")) {
    expect_true(paste0("truncated ", type, " data") %in% problems$reason, info = type)
    expect_true(paste0("corrupt ", type, " data") %in% problems$reason, info = type)
  }
})

test_that("a compressed file is told by its first bytes however few are judged", {
  dir <- system.file("extdata", package = "Lorvane")
  koi8 <- file.path(dir, "russian.koi8-r.txt")
  for (type in c("gz", "bz2", "xz")) {
    packed <- compressed_copy(koi8, type)
    content <- readBin(koi8, "raw", 5)
    expect_identical(detectFileEncoding(packed, bytes = 5), detectRawEncoding(content),
                     info = type)
  }
  # gzip members one after another, as appending with gzip makes them.
  gz <- readBin(compressed_copy(koi8, "gz"), "raw", 1e6)
  twice <- write_bytes(c(gz, gz, raw(8)))
  expect_identical(detectFileEncoding(twice),
                   detectRawEncoding(rep(readBin(koi8, "raw", 1e6), 2)))
})

test_that("FIFOs and devices are read only up to a bound, never blocking", {
  skip_on_cran()
  skip_on_os("windows")
  # In a child process with a time limit: a call that blocks would hang.
  fifo <- tempfile()
  system2("mkfifo", fifo)
  child <- child_script(c(
    sprintf("fifo <- %s", deparse(fifo)),
    "paths <- c(fifo, '/dev/zero', '/dev/null')",
    "whole <- tryCatch(detectFileEncoding(paths, bytes = Inf), warning = conditionMessage)",
    "part <- detectFileEncoding(paths, bytes = 1e6)",
    "stretch <- detectFileEncoding(paths)",
    # A writer that keeps the FIFO open a second after writing.
    sprintf("source <- %s", deparse(write_bytes(charToRaw(enc2utf8("caf\u00e9 cr\u00e8me"))))),
    "system(sprintf('(cat %s; sleep 1) > %s &', source, fifo))",
    "Sys.sleep(0.3)",
    "written <- detectFileEncoding(fifo, bytes = 1e6)",
    "system(sprintf('(cat %s; sleep 1) > %s &', source, fifo))",
    "Sys.sleep(0.3)",
    "written_stretch <- detectFileEncoding(fifo)",
    "save_result(list(whole = whole, part = part, stretch = stretch, written = written,",
    "                 written_stretch = written_stretch))"
  ))
  system2(rscript(), child$script, timeout = 60, stdout = FALSE, stderr = FALSE)
  expect_true(file.exists(child$result))
  found <- readRDS(child$result)
  expect_match(found$whole, "^3 files could not be read and got NA: .*not a regular file")
  # No writer: the FIFO has ended; the devices give zeros and nothing.
  expect_identical(found$part, c("", "", ""))
  expect_identical(found$stretch, c("", "", ""))
  expect_identical(found$written, "UTF-8")
  expect_identical(found$written_stretch, "UTF-8")
})

test_that("a file without read permission gives NA", {
  skip_on_os("windows")
  path <- write_bytes(charToRaw("secret"))
  Sys.chmod(path, "000")
  on.exit(Sys.chmod(path, "644"))
  skip_if(file.access(path, 4) == 0, "this user can read any file")
  expect_warning(got <- detectFileEncoding(path), "could not be read",
                 class = "lorvane_warning")
  expect_identical(got, NA_character_)
})

test_that("wrong arguments are refused with a lorvane_error", {
  cases <- list(
    list(quote(detectFileEncoding(1)), "`path` must be a character vector of file names, not a double vector."),
    list(quote(detectFileEncoding(list("a"))), "`path` must be a character vector of file names, not a list."),
    list(quote(detectFileEncoding("a", bytes = 0)), "`bytes` must be NULL or a single number of at least 1 (or Inf), not 0."),
    list(quote(detectFileEncoding("a", bytes = -5)), "`bytes` must be NULL or a single number of at least 1 (or Inf), not -5."),
    list(quote(detectFileEncoding("a", bytes = NA_real_)), "`bytes` must be NULL or a single number of at least 1 (or Inf), not NA."),
    list(quote(detectFileEncoding("a", bytes = c(1, 2))), "`bytes` must be NULL or a single number of at least 1 (or Inf), not a double vector."),
    list(quote(detectFileEncoding("a", bytes = "10")), "`bytes` must be NULL or a single number of at least 1 (or Inf), not a character vector.")
  )
  for (case in cases) {
    err <- tryCatch(eval(case[[1]]), error = identity)
    expect_identical(class(err), c("lorvane_error", "error", "condition"))
    expect_identical(conditionMessage(err), case[[2]])
  }
})

test_that("a large file is never held in R's heap", {
  skip_on_cran()
  path <- tempfile(fileext = ".txt")
  con <- file(path, "wb")
  line <- charToRaw(enc2utf8(paste0(strrep("Zeile mit \u00fcberall Text ", 40), "\n")))
  for (i in 1:40) writeBin(rep(line, 1000), con)
  close(con)
  on.exit(unlink(path))
  expect_gt(file.size(path), 30e6)
  invisible(gc(reset = TRUE))
  start <- gc()[, "used"]
  expect_identical(detectFileEncoding(path), "UTF-8")
  # The bytes never pass through R's heap: it does not grow by even a
  # tenth of the file at its peak.
  peak <- gc()[, "max used"]
  expect_lt((peak[["Vcells"]] - start[["Vcells"]]) * 8, 3e6)
})

# Files of many languages in many charsets (from the texts the column
# fixtures are cut from), as a few KB and repeated past 256 KB.
corpus_files <- function() {
  root <- normalizePath(test_path("..", ".."))
  texts <- file.path(root, "tools", "column-texts.R")
  skip_if_not(file.exists(texts), "tools/ is not in the package as installed")
  env <- new.env()
  sys.source(texts, env, keep.source = FALSE, toplevel.env = env)
  charsets <- list(french = c("WINDOWS-1252", "ISO-8859-1"), german = "ISO-8859-15",
                   polish = c("WINDOWS-1250", "ISO-8859-2"), czech = "IBM852",
                   hungarian = c("ISO-8859-2", "WINDOWS-1250"), lithuanian = "WINDOWS-1257",
                   russian = c("KOI8-R", "WINDOWS-1251", "IBM866", "ISO-8859-5"),
                   bulgarian = "IBM855", greek = "ISO-8859-7", hebrew = "WINDOWS-1255",
                   turkish = "ISO-8859-9", arabic = "WINDOWS-1256", thai = "TIS-620",
                   vietnamese = "WINDOWS-1258", japanese = c("SHIFT_JIS", "EUC-JP", "ISO-2022-JP"),
                   chinese_simplified = "GB18030", chinese_traditional = "BIG5",
                   korean = "EUC-KR")
  dir <- tempfile("corpus-")
  dir.create(dir)
  paths <- character()
  for (language in names(env$column_texts)) {
    text <- env$column_texts[[language]]
    forms <- c("UTF-8", charsets[[language]],
               if (language %in% c("greek", "japanese")) c("UTF-16LE", "UTF-16BE"))
    for (charset in forms) {
      bytes <- iconv(text, "UTF-8", charset, toRaw = TRUE)[[1]]
      if (is.null(bytes)) next
      name <- file.path(dir, paste(language, charset, sep = "."))
      writeBin(bytes, paste0(name, ".txt"))
      writeBin(rep(bytes, ceiling(300e3 / length(bytes))), paste0(name, ".long.txt"))
      paths <- c(paths, paste0(name, c(".txt", ".long.txt")))
    }
  }
  paths
}

test_that("the default names each file as its whole content names it", {
  skip_on_cran()
  paths <- corpus_files()
  expect_gt(length(paths), 80)
  whole <- detectFileEncoding(paths, bytes = Inf)
  expect_identical(detectFileEncoding(paths), whole)
  expect_identical(detectFileEncoding(paths, threads = 3), whole)
  # toUTF8File() judges the same stretch (valid UTF-8 aside, which it
  # names UTF-8 however the detector would, and binary, which it does not
  # convert); where its quick judgement names single-byte text otherwise
  # (German text WINDOWS-1252, not ISO-8859-1), it reads the same text.
  out <- replicate(length(paths), tempfile())
  from <- attr(suppressWarnings(toUTF8File(paths, out)), "from")
  named <- nzchar(whole) & whole != "UTF-8"
  same <- from == whole
  expect_identical(from[named & same], unname(whole[named & same]))
  for (k in which(named & !same)) {
    bytes <- readBin(paths[k], "raw", file.size(paths[k]))
    expect_identical(readBin(out[k], "raw", file.size(out[k])),
                     charToRaw(enc2utf8(as.vector(toUTF8(list(bytes), from = whole[[k]])))),
                     info = basename(paths[k]))
  }
})

test_that("non-ASCII that comes after megabytes of ASCII decides the answer", {
  samples <- read_samples()
  english <- charToRaw(samples$text[samples$charset == "ASCII"])
  ascii <- rep(english, ceiling(3e6 / length(english)))
  picked <- c("KOI8-R", "SHIFT_JIS", "WINDOWS-1255", "UTF-8")
  for (charset in picked) {
    tail <- charToRaw(samples$text[samples$charset == charset][1])
    path <- write_bytes(c(ascii, tail))
    gz <- compressed_copy(path, "gz")
    expect_identical(detectFileEncoding(c(path, gz)), c(charset, charset), info = charset)
    expect_identical(attr(toUTF8File(path, tempfile()), "from"), charset, info = charset)
  }
  # A "~{" that starts HZ text is the first byte that is not plain ASCII,
  # also when the read between pieces cuts it.
  for (at in c(2^20 - 1, 2^20, 2^20 + 7)) {
    path <- write_bytes(c(ascii[seq_len(at)], charToRaw("~{")))
    expect_identical(detectFileEncoding(path), detectRawEncoding(readBin(path, "raw", 4e6)),
                     info = at)
  }
  # Plain ASCII to the end is read to the end.
  expect_identical(detectFileEncoding(write_bytes(ascii)), "ASCII")
  # With a number, only the first bytes are judged, as before.
  expect_identical(detectFileEncoding(write_bytes(c(ascii, tail)), bytes = 1e6), "ASCII")
})

test_that("marks and NUL layouts at the start are judged where they are", {
  # The first non-ASCII byte comes late in each of these files, after a
  # mark or in text whose NUL bytes tell its layout from the start.
  english <- read_samples()$text[1]
  late <- paste0(strrep(paste0(english, "\n"), 30), "caf\u00e9 cr\u00e8me br\u00fbl\u00e9e\n")
  for (form in c("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE")) {
    for (mark in c(FALSE, TRUE)) {
      path <- write_bytes(unicode_bytes(late, form, mark))
      expect_identical(detectFileEncoding(path), detectFileEncoding(path, bytes = Inf),
                       info = paste(form, mark))
    }
  }
  bom <- write_bytes(c(as.raw(c(0xef, 0xbb, 0xbf)), charToRaw(enc2utf8(late))))
  expect_identical(detectFileEncoding(bom), detectFileEncoding(bom, bytes = Inf))
  binary <- write_bytes(as.raw(c(rep(0x41, 7e4), 0, 0xff, 0, 1:255)))
  expect_identical(detectFileEncoding(binary), "")
})
