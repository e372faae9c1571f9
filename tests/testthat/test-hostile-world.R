# Files, signals, limits and settings a hostile world brings: nothing found
# at an output is replaced behind the caller's back, no temporary file or
# address space is held, time limits and Ctrl-C are answered inside long
# elements, and the numbers and words of messages are right.

sentences <- function() {
  s <- read.delim(test_path("fixtures", "mojibake-sentences.tsv"), quote = "",
                  encoding = "UTF-8", stringsAsFactors = FALSE)
  split(s$text, s$language)
}

koi8_file <- function() system.file("extdata", "russian.koi8-r.txt", package = "Lorvane")

# Runs `code` (lines of R) in a child Rscript under a shell prefix such as
# "ulimit -v 3000000;" and returns what it saved, or NULL.
run_child_shell <- function(code, prefix = "", wait = TRUE) {
  child <- child_script(code)
  cmd <- paste(prefix, shQuote(rscript()), shQuote(child$script), ">/dev/null 2>&1")
  system2("sh", c("-c", shQuote(cmd)), wait = wait)
  child
}

read_child <- function(child) if (file.exists(child$result)) readRDS(child$result)

leftovers <- function(dir) list.files(dir, all.files = TRUE, no.. = TRUE)

test_that("an output that appears during the conversion is never replaced", {
  skip_on_cran()
  skip_on_os("windows")
  dir <- tempfile()
  dir.create(dir)
  fifo <- file.path(dir, "slow.fifo")
  system2("mkfifo", fifo)
  out <- file.path(dir, "out.txt")
  # A slow writer feeds the input; another program writes the output while
  # the conversion waits for the rest.
  text <- iconv(paste(sentences()$russian, collapse = "\n"), "UTF-8", "KOI8-R", toRaw = TRUE)[[1]]
  half <- file.path(dir, "half")
  writeBin(text, half)
  system(sprintf("(cat %s; sleep 1.5; cat %s) > %s &", half, half, fifo))
  system(sprintf("(sleep 0.7; echo theirs > %s) &", out))
  expect_warning(r <- toUTF8File(fifo, out, from = "KOI8-R"), "exists already", class = "lorvane_warning")
  expect_true(is.na(r))
  expect_identical(readLines(out), "theirs")
  expect_identical(sort(leftovers(dir)), c("half", "out.txt", "slow.fifo"))

  # A symbolic link, even one whose target is gone, counts as an output
  # that exists; it stays as it was.
  for (target in c(tempfile(), koi8_file())) {
    link <- file.path(dir, "link.txt")
    unlink(link)
    file.symlink(target, link)
    expect_error(toUTF8File(koi8_file(), link), "exists already", class = "lorvane_error")
    expect_identical(Sys.readlink(link), target)
  }
})

test_that("SIGTERM, the file size limit and kill -9 leave no unknown file behind", {
  skip_on_cran()
  skip_on_os("windows")
  skip_if(under_sanitizer("san"))
  convert_zero <- function(dir) sprintf(
    "ready <- file.create('%s'); r <- toUTF8File('/dev/zero', '%s', from = 'latin1', overwrite = TRUE)",
    file.path(dir, "..started"), file.path(dir, "out.txt"))
  start_and_signal <- function(signal) {
    dir <- tempfile()
    dir.create(dir)
    writeLines("kept", file.path(dir, "out.txt"))
    pidfile <- tempfile()
    child <- child_script(convert_zero(dir))
    system(sprintf("sh -c 'echo $$ > %s; exec %s %s' >/dev/null 2>&1 &", pidfile,
                   shQuote(rscript()), shQuote(child$script)))
    deadline <- Sys.time() + 60
    while (!file.exists(file.path(dir, "..started")) && Sys.time() < deadline) Sys.sleep(0.05)
    Sys.sleep(0.8)
    pid <- as.integer(readLines(pidfile))
    tools::pskill(pid, signal)
    system(sprintf("timeout 30 sh -c 'while kill -0 %d 2>/dev/null; do sleep 0.05; done'", pid))
    unlink(file.path(dir, "..started"))
    dir
  }
  # SIGTERM: the temporary is removed and the process ends by the signal.
  dir <- start_and_signal(tools::SIGTERM)
  expect_identical(leftovers(dir), "out.txt")
  expect_identical(readLines(file.path(dir, "out.txt")), "kept")
  # kill -9: the temporary stays, under the documented name; the output too.
  dir <- start_and_signal(tools::SIGKILL)
  left <- setdiff(leftovers(dir), "out.txt")
  expect_length(left, 1L)
  expect_match(left, "^\\.out\\.txt\\.lorvane-tmp-......$")
  expect_identical(readLines(file.path(dir, "out.txt")), "kept")

  # Past the file size limit the call fails that file and goes on.
  dir <- tempfile()
  dir.create(dir)
  child <- run_child_shell(c(
    sprintf("r <- withCallingHandlers(toUTF8File(c('/dev/zero', '%s'), file.path('%s', c('big.txt', 'small.txt')), from = c('latin1', 'KOI8-R')),",
            koi8_file(), dir),
    "  warning = function(w) { msg <<- conditionMessage(w); invokeRestart('muffleWarning') })",
    "save_result(list(r = as.vector(r), msg = msg))"), prefix = "ulimit -f 4096;")
  found <- read_child(child)
  expect_false(is.null(found))
  expect_identical(is.na(found$r), c(TRUE, FALSE))
  expect_match(found$msg, "File too large")
  expect_identical(leftovers(dir), "small.txt")
})

test_that("bytes = Inf reserves what the file needs, not the window", {
  skip_on_cran()
  skip_on_os("windows")
  skip_if(under_sanitizer("san"))
  dir <- tempfile()
  dir.create(dir)
  files <- file.path(dir, sprintf("in%02d.txt", 1:16))
  for (f in files) writeBin(iconv("Gr\u00fc\u00dfe aus K\u00f6ln\n", "UTF-8", "latin1", toRaw = TRUE)[[1]], f)
  child <- run_child_shell(c(
    sprintf("files <- list.files('%s', full.names = TRUE)", dir),
    "r <- tryCatch(toUTF8File(files, paste0(files, '.out'), bytes = Inf, threads = 8), error = conditionMessage)",
    "save_result(r)"), prefix = "ulimit -v 3000000;")
  r <- read_child(child)
  expect_type(r, "character")
  expect_false(anyNA(r))
  expect_length(r, 16L)
})

test_that("time limits and Ctrl-C are answered between slow elements and inside a long one", {
  skip_on_cran()
  skip_if(under_sanitizer("san"))
  found <- run_child(c(
    "set.seed(5)",
    "slow <- vapply(1:600, function(i) rawToChar(as.raw(sample(128:255, 5e4, TRUE))), '')",
    "big <- list(as.raw(sample(128:255, 2e7, TRUE)))",
    "limit <- function(expr) {",
    "  t0 <- proc.time()[[3]]",
    "  r <- tryCatch({ setTimeLimit(elapsed = 1, transient = TRUE); expr; 'finished' },",
    "                error = conditionMessage, finally = setTimeLimit())",
    "  list(r = r, took = proc.time()[[3]] - t0)",
    "}",
    "save_result(list(",
    "  convert = limit(toUTF8(slow, pool = FALSE)),",
    "  raw = limit(detectRawEncoding(lapply(slow, charToRaw))),",
    "  long = limit(repeat detectRawEncoding(big)),",
    "  long_convert = limit(repeat toUTF8(big, pool = FALSE))))"))
  for (case in names(found)) {
    expect_identical(found[[case]]$r, "reached elapsed time limit", info = case)
    expect_lt(found[[case]]$took, 2.5)
  }
})

test_that("long elements fed in pieces get the answers they get fed whole", {
  judge_pieces <- function(x, piece) .Call(Lorvane:::Lorvane_judgePieces, x, piece)
  charsets <- c("UTF-8", "WINDOWS-1252", "ISO-8859-2", "WINDOWS-1251", "KOI8-R", "IBM866",
                "ISO-8859-5", "ISO-8859-7", "WINDOWS-1255", "WINDOWS-1256", "ISO-8859-9",
                "TIS-620", "SHIFT_JIS", "EUC-JP", "ISO-2022-JP", "GB18030", "BIG5", "EUC-KR",
                "UTF-16LE", "MAC-CYRILLIC", "VISCII")
  x <- list()
  for (text in sentences()) {
    text <- paste(text, collapse = "\n")
    for (charset in charsets) {
      b <- iconv(text, "UTF-8", charset, toRaw = TRUE)[[1]]
      if (is.null(b)) next
      x[[length(x) + 1L]] <- rep(b, 12)
      # Plain ASCII first: the probers start late.
      x[[length(x) + 1L]] <- c(charToRaw(strrep("<p class=\"x\">plain ascii</p> ", 30)), rep(b, 4))
    }
  }
  set.seed(3)
  for (i in 1:30) {
    x[[length(x) + 1L]] <- as.raw(sample(128:255, 6000, TRUE))
    x[[length(x) + 1L]] <- as.raw(sample(1:255, 6000, TRUE))
    x[[length(x) + 1L]] <- as.raw(sample(c(32:126, 128:255), 6000, TRUE))
  }
  for (i in 1:30) x[[length(x) + 1L]] <- unlist(sample(x, 3))
  for (piece in c(5, 97, 1000)) {
    r <- judge_pieces(x, piece)
    expect_gt(attr(r, "cuts"), length(x))
    differ <- which(r[[1]] != r[[2]])
    expect_identical(r[[2]], r[[1]], info = paste("piece", piece, "first differing", differ[1]))
  }
  # And at the size the functions use, on elements past it.
  long <- list(rep(iconv(paste(sentences()$russian, collapse = " "), "UTF-8", "WINDOWS-1251",
                         toRaw = TRUE)[[1]], 2000),
               as.raw(sample(128:255, 1.2e6, TRUE)))
  r <- judge_pieces(long, 2^18)
  expect_identical(r[[2]], r[[1]])
})

test_that("line numbers count code units and long output names work", {
  texts <- sentences()
  # Characters whose UTF-16 or UTF-32 units hold the byte 0x0A.
  lines <- paste(c(texts$chinese, texts$russian, texts$serbian),
                 "\u4e0a\u6d77 \u040a \u010a \u0a0a")
  lines <- rep(lines, length.out = 14)
  for (form in c("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE")) {
    units <- lapply(lines[1:9], function(l) iconv(paste0(l, "\n"), "UTF-8", form, toRaw = TRUE)[[1]])
    bad <- switch(form, "UTF-16LE" = c(0x00, 0xDC), "UTF-16BE" = c(0xDC, 0x00),
                  "UTF-32LE" = c(0x00, 0x00, 0x11, 0x00), "UTF-32BE" = c(0x00, 0x11, 0x00, 0x00))
    rest <- iconv(paste(lines[10:14], collapse = "\n"), "UTF-8", form, toRaw = TRUE)[[1]]
    f <- tempfile()
    writeBin(c(unlist(units), as.raw(bad), rest), f)
    expect_warning(toUTF8File(f, tempfile(), from = form), "\\(line 10\\)", class = "lorvane_warning",
                   info = form)
  }
  dir <- tempfile()
  dir.create(dir)
  for (name in c(paste0(strrep("n", 246), ".txt"), paste0(strrep("\u00e9", 120), ".txt"))) {
    out <- file.path(dir, enc2native(name))
    skip_if_not(file.create(out), "the file system takes no such name")
    unlink(out)
    expect_identical(as.vector(toUTF8File(koi8_file(), out)), out)
    expect_identical(leftovers(dir), basename(out))
    unlink(out)
  }
})

test_that("threads follow one rule, LORVANE_THREADS is named, and modes are kept", {
  f <- koi8_file()
  x <- readLines(f, warn = FALSE)
  for (threads in c(1e7, 1e9)) {
    expect_identical(detectEncoding(x, threads = threads), detectEncoding(x))
    expect_identical(detectRawEncoding(list(charToRaw(x[1])), threads = threads),
                     detectRawEncoding(list(charToRaw(x[1]))))
    expect_identical(detectFileEncoding(f, threads = threads), detectFileEncoding(f))
    expect_identical(toUTF8(x, threads = threads), toUTF8(x))
    expect_identical(detectSharedEncoding(x, threads = threads), detectSharedEncoding(x))
    expect_identical(readLines(toUTF8File(f, tempfile(), threads = threads), warn = FALSE),
                     readLines(toUTF8File(f, tempfile()), warn = FALSE))
  }
  for (call in list(quote(detectEncoding("a", threads = 0.5)), quote(toUTF8("a", threads = 0)),
                    quote(detectFileEncoding(f, threads = NA)))) {
    e <- expect_error(eval(call), "`threads` must be a whole number of at least 1", class = "lorvane_error")
    expect_identical(conditionCall(e)[[1]], call[[1]])
  }

  skip_on_cran()
  skip_on_os("windows")
  code <- sprintf(".libPaths(%s); library(Lorvane); cat('answer:', detectEncoding('abc'), toUTF8('abc'))",
                  paste(deparse(.libPaths()), collapse = ""))
  said <- suppressWarnings(system2(rscript(), c("-e", shQuote(code)), env = "LORVANE_THREADS=garbage",
                                   stdout = TRUE, stderr = TRUE))
  expect_length(grep("LORVANE_THREADS", said), 1L)
  expect_true(any(grepl("answer: ASCII abc", said, fixed = TRUE)))

  old <- Sys.umask("022")
  on.exit(Sys.umask(old))
  for (case in list(c("600", "600"), c("640", "640"), c("666", "644"))) {
    input <- tempfile()
    file.copy(f, input)
    Sys.chmod(input, case[1], use_umask = FALSE)
    out <- toUTF8File(input, tempfile())
    expect_identical(format(file.info(out)$mode), case[2], info = case[1])
  }
})
