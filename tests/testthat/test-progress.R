# Progress bars, as an interactive session with cli installed shows them:
# the session is made interactive through rlang's option, bars show at once,
# and cli's logger handler prints each event of each bar, which is read back.

# Runs `code` as in an interactive session and returns its value and the
# bar events: one row per event, with the bar, its position and total.
# cli's own tests hold its update timer at "due" (cli_with_ticks()), so
# that every update is drawn, however fast the work.
with_bars <- function(code) {
  skip_if_not_installed("cli")
  with_ticks <- get0("cli_with_ticks", asNamespace("cli"), inherits = FALSE)
  if (is.null(with_ticks)) skip("this cli cannot hold its update timer")
  old <- options(rlang_interactive = TRUE, cli.progress_show_after = 0,
                 cli.progress_handlers_only = "logger")
  on.exit(options(old))
  value <- NULL
  lines <- utils::capture.output(with_ticks(value <- force(code)))
  events <- regmatches(lines, regexec("^\\S+ (cli-\\S+) (\\S+)/(\\S+) (.*)$", lines))
  events <- do.call(rbind, lapply(events[lengths(events) == 5L], function(m) {
    data.frame(bar = m[2], current = as.numeric(m[3]), total = as.numeric(m[4]),
               event = m[5])
  }))
  list(value = value, events = events)
}

# Files of the shipped samples, each written `times` times under new names.
sample_files <- function(times) {
  samples <- read_samples()
  dir <- system.file("extdata", package = "Lorvane")
  paths <- rep(file.path(dir, samples$file), times)
  copies <- file.path(tempfile("bars"), sprintf("%03d-%s", seq_along(paths), basename(paths)))
  dir.create(dirname(copies[1]))
  file.copy(paths, copies)
  list(paths = copies, charset = rep(samples$charset, times))
}

test_that("the interactive decision follows rlang's option", {
  withr::local_options(rlang_interactive = TRUE)
  expect_true(Lorvane:::is_interactive())
  withr::local_options(rlang_interactive = FALSE)
  expect_false(Lorvane:::is_interactive())
  withr::local_options(rlang_interactive = NULL)
  # testthat runs this file: no bars, as cli and rlang decide too.
  expect_false(Lorvane:::is_interactive())
})

test_that("detectFileEncoding() shows one bar through all its batches", {
  files <- sample_files(3)  # 57 files: 4 batches of 16, 2 of 32
  for (threads in c(1L, 2L)) {
    got <- with_bars(detectFileEncoding(files$paths, threads = threads))
    expect_identical(got$value, files$charset)
    events <- got$events
    expect_true(is.data.frame(events), info = threads)
    expect_identical(unique(events$bar), events$bar[1], info = threads)
    expect_true(all(events$total == length(files$paths)), info = threads)
    expect_identical(events$event[1], "created")
    expect_true(any(events$event == "updated"), info = threads)
    expect_identical(events$event[nrow(events)], "terminated (done)")
    # The bar moves forward a batch at a time.
    moves <- events$current[events$event == "updated"]
    expect_false(is.unsorted(moves), info = threads)
    expect_true(all(moves %% (16 * threads) == 0 | moves == length(files$paths)),
                info = threads)
  }
  # Unreadable paths among them: the bar still ends, and the answers and
  # their warning are those of a call without bars.
  paths <- c(files$paths[1:20], tempfile(), files$paths[21:40])
  expect_warning(got <- with_bars(detectFileEncoding(paths)), class = "lorvane_warning")
  expect_identical(without_problems(got$value), c(files$charset[1:20], NA, files$charset[21:40]))
  expect_identical(attr(got$value, "problems")$index, 21L)
  expect_identical(got$events$event[nrow(got$events)], "terminated (done)")
  # One path: no bar.
  expect_null(with_bars(detectFileEncoding(files$paths[1]))$events)
})

test_that("toUTF8File() shows a bar over the bytes read", {
  line <- iconv("\u0412\u0435\u0447\u0435\u0440\u043e\u043c \u043c\u044b \u0434\u043e\u043b\u0433\u043e \u0441\u0438\u0434\u0435\u043b\u0438.\n",
                "UTF-8", "KOI8-R")
  big <- tempfile(fileext = ".txt")
  # Past 16 MiB, where the native code reports the bytes read.
  writeLines(rep(line, 40e6 / nchar(line, "bytes")), big, sep = "", useBytes = TRUE)
  on.exit(unlink(big))
  out <- tempfile()
  on.exit(unlink(out), add = TRUE)
  got <- with_bars(toUTF8File(big, out, from = "KOI8-R"))
  expect_identical(as.vector(got$value), out)
  events <- got$events
  expect_true(is.data.frame(events))
  expect_identical(unique(events$bar), events$bar[1])
  expect_true(all(events$total == file.size(big)))
  expect_true(any(events$event == "updated"))
  expect_identical(events$event[nrow(events)], "terminated (done)")
  expect_identical(readLines(out, n = 1, encoding = "UTF-8"),
                   "\u0412\u0435\u0447\u0435\u0440\u043e\u043c \u043c\u044b \u0434\u043e\u043b\u0433\u043e \u0441\u0438\u0434\u0435\u043b\u0438.")
})

test_that("toUTF8File() on many small files shows a bar over the files", {
  files <- sample_files(30) # 570 files of a few hundred bytes
  outputs <- file.path(tempfile("bars-out"), basename(files$paths))
  dir.create(dirname(outputs[1]))
  for (threads in c(1L, 2L)) {
    unlink(outputs)
    got <- with_bars(toUTF8File(files$paths, outputs, threads = threads))
    expect_identical(attr(got$value, "from"), files$charset)
    events <- got$events
    expect_true(is.data.frame(events), info = threads)
    expect_identical(unique(events$bar), events$bar[1])
    expect_true(all(events$total == length(files$paths)), info = threads)
    expect_identical(events$event[1], "created")
    # One thread moves it every 256 files at least (workers, every tenth
    # of a second, may finish sooner).
    moves <- events$current[events$event == "updated"]
    if (threads == 1L) expect_true(length(moves) >= 2)
    expect_false(is.unsorted(moves), info = threads)
    expect_true(all(moves <= length(files$paths)))
    expect_identical(events$event[nrow(events)], "terminated (done)")
  }
})
