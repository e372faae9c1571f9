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

test_that("FIFOs and devices are read only up to `bytes`, never blocking", {
  skip_on_cran()
  skip_on_os("windows")
  # In a child process with a time limit: a call that blocks would hang.
  fifo <- tempfile()
  system2("mkfifo", fifo)
  child <- child_script(c(
    sprintf("fifo <- %s", deparse(fifo)),
    "paths <- c(fifo, '/dev/zero', '/dev/null')",
    "whole <- tryCatch(detectFileEncoding(paths), warning = conditionMessage)",
    "part <- detectFileEncoding(paths, bytes = 1e6)",
    # A writer that keeps the FIFO open a second after writing.
    sprintf("source <- %s", deparse(write_bytes(charToRaw(enc2utf8("caf\u00e9 cr\u00e8me"))))),
    "system(sprintf('(cat %s; sleep 1) > %s &', source, fifo))",
    "Sys.sleep(0.3)",
    "written <- detectFileEncoding(fifo, bytes = 1e6)",
    "save_result(list(whole = whole, part = part, written = written))"
  ))
  system2(rscript(), child$script, timeout = 60, stdout = FALSE, stderr = FALSE)
  expect_true(file.exists(child$result))
  found <- readRDS(child$result)
  expect_match(found$whole, "^3 files could not be read and got NA: .*not a regular file")
  # No writer: the FIFO has ended; the devices give zeros and nothing.
  expect_identical(found$part, c("", "", ""))
  expect_identical(found$written, "UTF-8")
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
    list(quote(detectFileEncoding("a", bytes = 0)), "`bytes` must be a single number of at least 1 (or Inf), not 0."),
    list(quote(detectFileEncoding("a", bytes = -5)), "`bytes` must be a single number of at least 1 (or Inf), not -5."),
    list(quote(detectFileEncoding("a", bytes = NA_real_)), "`bytes` must be a single number of at least 1 (or Inf), not NA."),
    list(quote(detectFileEncoding("a", bytes = c(1, 2))), "`bytes` must be a single number of at least 1 (or Inf), not a double vector."),
    list(quote(detectFileEncoding("a", bytes = "10")), "`bytes` must be a single number of at least 1 (or Inf), not a character vector.")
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
