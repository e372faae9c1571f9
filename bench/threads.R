# Times Lorvane with 1, 2, 4, 8 and all threads (as many of those as the
# machine has cores) on distinct sentences, distinct documents, a column of
# which 1% of the values are distinct, 2,000 files of 50 KB (whole, and their
# first 8 KB), and toUTF8() on 100,000 distinct sentences; and the peers on
# the same workloads: stringi's and readr's detectors (ICU's) in this
# process, Python's chardet and charset_normalizer in a process of their
# own. Every thread count must give the answers of one thread, or the
# script stops.
#
#   Rscript bench/threads.R            # from the package root
#   LORVANE_BENCH_ONLY=toUTF8 Rscript bench/threads.R   # those workloads only
#
# Needs the installed Lorvane and the bench package; stringi, readr and a
# Python 3 with chardet or charset_normalizer are each timed when present
# and left out, with a note, when not. Writes bench/threads.md,
# bench/threads.png and bench/summary-speed.md, and puts the summary into
# README.md between its speed table markers when it has them. Reports which
# targets were met or missed and never fails for a missed one.

suppressPackageStartupMessages({
  library(Lorvane)
  library(bench)
})
out_dir <- "bench"
source(file.path(out_dir, "common.R"))
set.seed(20261226)
started <- Sys.time()

cores <- parallel::detectCores()
if (is.na(cores) || cores < 1) cores <- 1L
counts <- sort(unique(c(1, 2, 4, 8, cores)))
counts <- as.integer(counts[counts <= cores])

peers_here <- find_peers("rows are")
have_stringi <- peers_here$stringi
have_readr <- peers_here$readr
python <- peers_here$python
python_tools <- peers_here$python_tools
notes <- peers_here$notes

# ---- workloads -----------------------------------------------------------
cat("Making the workloads...\n")
# LORVANE_BENCH_SCALE below 1 shrinks every workload, for a quick trial (the
# targets are meant for the full size).
scale <- as.numeric(Sys.getenv("LORVANE_BENCH_SCALE", "1"))
sized <- function(n) max(10L, as.integer(round(n * scale)))
sentences <- distinct(sized(20000), function() random_text(120))
documents <- distinct(sized(1000), function() random_document(5000))
column <- sample(distinct(sized(1000), function() random_text(120)), sized(1e5),
                 replace = TRUE)
file_dir <- tempfile("lorvane-threads-")
dir.create(file_dir)
paths <- file.path(file_dir, sprintf("file-%04d.txt", seq_len(sized(2000))))
for (p in paths) writeBin(charToRaw(random_document(50000)), p)
# toUTF8() is timed on 100,000 distinct sentences: the first 20,000 are
# those above, the rest drawn after the files, so that the other workloads
# stay as they were.
convert_sentences <- sentences
while (length(convert_sentences) < sized(1e5)) {
  convert_sentences <- unique(c(convert_sentences, vapply(
    seq_len(sized(1e5) - length(convert_sentences)), function(i) random_text(120), "")))
}
stopifnot(!anyDuplicated(sentences), !anyDuplicated(documents),
          !anyDuplicated(convert_sentences), length(unique(column)) == sized(1000))

# The peers' ways of doing each task. stringi takes a character vector (its
# strings as bytes) or a list of raw vectors; readr::guess_encoding() takes a
# file or one raw vector (a string would be taken as a file name), so it is
# called once per element on the element's bytes, and once per file on its
# path. Each answer is the first (most confident) guess.
best_guess <- function(guesses) {
  vapply(guesses, function(g) if (NROW(g)) g$Encoding[1] else NA_character_, "")
}
stringi_detect <- function(x) best_guess(stringi::stri_enc_detect(x))
stringi_files <- function(paths) {
  best_guess(stringi::stri_enc_detect(lapply(paths, function(p)
    readBin(p, "raw", file.size(p)))))
}
readr_first <- function(input) {
  g <- readr::guess_encoding(input)
  if (nrow(g)) g$encoding[1] else NA_character_
}
readr_detect <- function(x) vapply(x, function(s) readr_first(charToRaw(s)), "",
                                   USE.NAMES = FALSE)
readr_files <- function(paths) vapply(paths, readr_first, "", USE.NAMES = FALSE)
# Conversion with stringi: its best guess for each element, then
# stri_encode() from that guess for the elements given it (stringi's own
# way: stri_encode() takes one `from` per call).
stringi_convert <- function(x) stringi_from(x, stringi_detect(x))

workloads <- list(
  list(name = "distinct sentences", x = sentences, task = "detect",
       unit = "sentences",
       lorvane = function(k) function(x) detectEncoding(x, threads = k),
       stringi = stringi_detect, readr = readr_detect,
       how = c(stringi = "`stri_enc_detect(x)`, first guess of each",
               readr = "`guess_encoding(charToRaw(x[i]))` for each element"),
       python = TRUE, targets = c(`4` = 0.30, `8` = 0.17)),
  list(name = "distinct documents", x = documents, task = "detect",
       unit = "documents",
       lorvane = function(k) function(x) detectEncoding(x, threads = k),
       stringi = stringi_detect, readr = readr_detect,
       how = c(stringi = "`stri_enc_detect(x)`, first guess of each",
               readr = "`guess_encoding(charToRaw(x[i]))` for each element"),
       python = TRUE, targets = c(`4` = 0.30, `8` = 0.17)),
  list(name = "column, 1% distinct", x = column, task = "detect",
       unit = "values",
       lorvane = function(k) function(x) detectEncoding(x, threads = k),
       stringi = stringi_detect, readr = readr_detect,
       how = c(stringi = "`stri_enc_detect(x)`, first guess of each",
               readr = "`guess_encoding(charToRaw(x[i]))` for each element"),
       python = TRUE, targets = NULL),
  list(name = "2,000 files of 50 KB", x = paths, task = "files",
       unit = "files",
       lorvane = function(k) function(x) detectFileEncoding(x, threads = k),
       stringi = stringi_files, readr = readr_files,
       how = c(stringi = "`readBin()` each file, `stri_enc_detect()` on the list of raw vectors",
               readr = "`guess_encoding(path)` for each file"),
       python = TRUE, targets = c(`4` = 0.30, `8` = 0.17),
       # Whole-file accuracy costs reading more than ICU's 8 KB: one thread
       # may take up to 1.5 times stringi's time on 50 KB files.
       peer_floor = 1 / 1.5),
  # ICU's detector looks at the first 8 KB of its input only (its time stops
  # growing there), so stringi and readr judge less of each file than
  # detectFileEncoding() does by default (64 KB past the leading plain
  # ASCII: all of these files). This row gives Lorvane the same 8 KB.
  list(name = "2,000 files, first 8 KB", x = paths, task = "files",
       unit = "files",
       lorvane = function(k) function(x) detectFileEncoding(x, bytes = 8192, threads = k),
       stringi = stringi_files, readr = readr_files,
       how = c(stringi = "`readBin()` each file, `stri_enc_detect()` on the list of raw vectors",
               readr = "`guess_encoding(path)` for each file"),
       python = FALSE, targets = NULL),
  list(name = "toUTF8(), sentences", x = convert_sentences, task = "convert",
       unit = "sentences",
       lorvane = function(k) function(x) suppressWarnings(toUTF8(x, threads = k)),
       stringi = stringi_convert, readr = NULL,
       how = c(stringi = "`stri_enc_detect()` first guess, then `stri_encode()` from it"),
       python = TRUE, targets = c(`8` = 0.20)),
  list(name = "toUTF8(pool = FALSE), sentences", x = convert_sentences, task = "convert",
       unit = "sentences",
       lorvane = function(k) function(x) suppressWarnings(toUTF8(x, pool = FALSE,
                                                                 threads = k)),
       stringi = NULL, readr = NULL, how = character(), python = FALSE,
       targets = c(`8` = 0.20))
)

# LORVANE_BENCH_ONLY=regex times only the workloads whose names match it,
# without the peers, and prints their rows and targets instead of writing
# the reports: a trial of one change (the reports come from a whole run).
only <- Sys.getenv("LORVANE_BENCH_ONLY")
if (nzchar(only)) {
  workloads <- Filter(function(w) grepl(only, w$name), workloads)
  have_stringi <- have_readr <- FALSE
  python_tools <- character()
}

# Targets are set for 4 and 8 threads as a share of one thread's time,
# that is as an efficiency (speedup per thread). A machine with fewer cores
# is held to the same efficiency at its own core count: that of the 4-thread
# target up to 4 threads, that of the 8-thread target above.
targets_for <- function(targets) {
  if (is.null(targets)) return(NULL)
  at <- as.integer(names(targets))
  efficiency <- 1 / (at * targets)
  out <- targets[at <= cores]
  if (cores > 1 && cores < max(at) && !(cores %in% at)) {
    e <- efficiency[which(at >= cores)[1]]
    out[as.character(cores)] <- 1 / (cores * e)
  }
  out
}

# ---- Python, in its own process ----------------------------------------------
# Seconds and the number of elements done: all of them, or as many as the
# first `budget` seconds took (the Python tools need up to milliseconds per
# element, which would make minutes of some workloads).
python_budget <- 15
python_seconds <- function(tool, task, x) {
  input <- tempfile(fileext = ".bin")
  on.exit(unlink(input))
  write_records(x, input)
  out <- system2(python$path, c(file.path(out_dir, "peers.py"), "time", tool,
                                task, input, python_budget), stdout = TRUE)
  as.numeric(strsplit(out[length(out)], " ")[[1]])
}

# ---- measure -----------------------------------------------------------------
thread_rows <- list()
peer_rows <- list()
for (w in workloads) {
  cat(sprintf("%s: %s %s\n", w$name, format(length(w$x), big.mark = ","), w$unit))
  x <- w$x
  fns <- lapply(counts, w$lorvane)
  names(fns) <- as.character(counts)
  # One call of each count, which also warms up: every count must give the
  # answers of one thread.
  first <- numeric(length(fns))
  answers <- NULL
  for (k in seq_along(fns)) {
    start <- hires_time()
    got <- fns[[k]](x)
    first[k] <- hires_time() - start
    if (k == 1) answers <- got else if (!identical(got, answers)) {
      stop(sprintf("%s: threads = %d gives other answers than threads = 1",
                   w$name, counts[k]))
    }
  }
  rounds <- if (first[1] > 5) 3 else 5
  seconds <- time_repeated(fns, x, rounds, per_call = first)
  thread_rows[[length(thread_rows) + 1]] <- data.frame(
    workload = w$name, elements = length(x), threads = counts,
    seconds = seconds, ratio = seconds / seconds[1],
    speedup = seconds[1] / seconds, efficiency = seconds[1] / seconds / counts,
    rounds = rounds, stringsAsFactors = FALSE)

  # The R peers against one thread, in rounds of their own. How long one
  # call of a peer takes is estimated from a call on the first 2% of the
  # workload.
  peers <- list()
  if (have_stringi && !is.null(w$stringi)) peers$stringi <- w$stringi
  if (have_readr && !is.null(w$readr)) peers$readr <- w$readr
  lorvane_one <- seconds[[1]]
  if (length(peers)) {
    part <- x[seq_len(max(10, ceiling(length(x) / 50)))]
    peer_first <- vapply(peers, function(f) {
      start <- hires_time()
      f(part)
      (hires_time() - start) * length(x) / length(part)
    }, 0)
    group <- c(list(lorvane = fns[[1]]), peers)
    rounds <- if (max(peer_first) > 5) 3 else 5
    peer_seconds <- time_repeated(group, x, rounds,
                                  per_call = c(first[1], peer_first))
    lorvane_one <- peer_seconds[["lorvane"]]
    for (p in names(peers)) {
      peer_rows[[length(peer_rows) + 1]] <- data.frame(
        workload = w$name, contender = p, timed = length(x),
        seconds = peer_seconds[[p]], lorvane = lorvane_one / length(x),
        ratio = peer_seconds[[p]] / lorvane_one,
        how = paste0(w$how[[p]], sprintf("; %d interleaved rounds", rounds)),
        stringsAsFactors = FALSE)
    }
  }
  # Python: one run of each tool in a process of its own, per element
  # against one thread of Lorvane in the rounds above.
  if (length(python_tools) && isTRUE(w$python)) {
    for (tool in python_tools) {
      py <- python_seconds(tool, w$task, x)
      per_element <- py[1] / py[2]
      peer_rows[[length(peer_rows) + 1]] <- data.frame(
        workload = w$name, contender = paste(tool, "(Python)"), timed = py[2],
        seconds = py[1], lorvane = lorvane_one / length(x),
        ratio = per_element / (lorvane_one / length(x)),
        how = paste0(
          switch(w$task,
                 detect = sprintf("`%s` on each element's bytes",
                                  if (tool == "chardet") "chardet.detect()" else "from_bytes().best()"),
                 files = "each file read and detected in Python",
                 convert = "detect, then `bytes.decode()` with the name found"),
          "; one run in a separate Python process",
          if (py[2] < length(x)) sprintf(", on the first %s of the %s %s",
                                         format(py[2], big.mark = ","),
                                         format(length(x), big.mark = ","), w$unit)),
        stringsAsFactors = FALSE)
    }
  }
}
threads <- do.call(rbind, thread_rows)
peers <- if (length(peer_rows)) do.call(rbind, peer_rows) else NULL

# ---- targets -------------------------------------------------------------------
target_rows <- list()
for (w in workloads) {
  limits <- targets_for(w$targets)
  for (k in names(limits)) {
    row <- threads[threads$workload == w$name & threads$threads == as.integer(k), ]
    target_rows[[length(target_rows) + 1]] <- data.frame(
      target = sprintf("%s: threads = %s at most %.2f x threads = 1", w$name, k,
                       limits[[k]]),
      measured = row$ratio, limit = limits[[k]], met = row$ratio <= limits[[k]],
      stringsAsFactors = FALSE)
  }
}
# A peer is to be slower than Lorvane with one thread (its time ratio above
# 1), or above the workload's own `peer_floor` where it has one.
peer_floors <- vapply(workloads, function(w) if (is.null(w$peer_floor)) 1 else w$peer_floor, 0)
names(peer_floors) <- vapply(workloads, `[[`, "", "name")
if (!is.null(peers)) {
  for (i in seq_len(nrow(peers))) {
    floor <- peer_floors[[peers$workload[i]]]
    target_rows[[length(target_rows) + 1]] <- data.frame(
      target = if (floor == 1)
        sprintf("%s: %s slower than Lorvane with one thread (ratio above 1)",
                peers$workload[i], peers$contender[i])
      else
        sprintf("%s: Lorvane with one thread at most %.1f x the time of %s (ratio above %.2f)",
                peers$workload[i], 1 / floor, peers$contender[i], floor),
      measured = peers$ratio[i], limit = floor, met = peers$ratio[i] > floor,
      stringsAsFactors = FALSE)
  }
}
targets <- do.call(rbind, target_rows)
if (is.null(targets)) {
  targets <- data.frame(target = character(), measured = numeric(),
                        limit = numeric(), met = logical())
}

if (nzchar(only)) {
  unlink(file_dir, recursive = TRUE)
  print(threads[, c("workload", "threads", "seconds", "ratio")], digits = 3, row.names = FALSE)
  print(targets, digits = 3, row.names = FALSE)
  quit(status = 0)
}

# ---- report ----------------------------------------------------------------------
machine <- machine_description()
elapsed <- as.numeric(difftime(Sys.time(), started, units = "mins"))
sizes <- vapply(workloads, function(w) {
  b <- if (w$task == "files") file.size(w$x) else nchar(w$x, "bytes")
  sprintf("%s: %s %s of %s bytes on average (%s distinct)", w$name,
          format(length(w$x), big.mark = ","), w$unit,
          format(round(mean(b)), big.mark = ","),
          format(length(unique(w$x)), big.mark = ","))
}, "")
unlink(file_dir, recursive = TRUE)
threads_md <- c(
  "| workload | threads | seconds | x 1 thread | speedup | efficiency |",
  "|---|---:|---:|---:|---:|---:|",
  sprintf("| %s | %d | %.4f | %.3f | %.2f | %.2f |", threads$workload,
          threads$threads, threads$seconds, threads$ratio, threads$speedup,
          threads$efficiency))
peers_md <- if (is.null(peers)) "No peer is installed here." else c(
  "| workload | peer | elements timed | seconds | us per element | Lorvane, 1 thread: us per element | x Lorvane, 1 thread | how |",
  "|---|---|---:|---:|---:|---:|---:|---|",
  sprintf("| %s | %s | %s | %.3f | %.4g | %.4g | %.1f | %s |", peers$workload, peers$contender,
          format(peers$timed, big.mark = ","), peers$seconds,
          peers$seconds / peers$timed * 1e6, peers$lorvane * 1e6, peers$ratio, peers$how))
targets_md <- c(
  "| target | measured | limit | met |",
  "|---|---:|---:|---|",
  sprintf("| %s | %.3f | %.2f | %s |", targets$target, targets$measured,
          targets$limit, ifelse(targets$met, "yes", "**no**")))
versions <- c(
  if (have_stringi) sprintf("stringi %s (ICU %s)", packageVersion("stringi"),
                            suppressWarnings(stringi::stri_info())$ICU.version),
  if (have_readr) sprintf("readr %s", packageVersion("readr")),
  if (length(python_tools)) sprintf("%s %s (%s)", python_tools,
                                    python$versions[python_tools], python$path))
report <- c(
  "# Lorvane on several threads, and the peers",
  "",
  paste0("Machine: ", machine, ". Thread counts: ", paste(counts, collapse = ", "),
         " (1, 2, 4, 8 and all cores, as many as the machine has). Peers: ",
         if (length(versions)) paste(versions, collapse = "; ") else "none", "."),
  "",
  paste0("Workloads, made from the sample texts in inst/extdata in their 18 non-ASCII charsets: ",
         paste(sizes, collapse = "; "),
         ". The files are in the page cache (each was written just before and read once)."),
  "",
  "Each time is the median of interleaved rounds (5, or 3 where one call of one thread takes over 5 seconds), each timing repeating the call until it lasts 0.25 s. Every thread count gave exactly the answers of one thread, on every workload (the script stops otherwise).",
  "",
  "## Threads",
  "",
  threads_md,
  "",
  "Speedup is one thread's time over this count's; efficiency is the speedup per thread.",
  "",
  "## Peers",
  "",
  paste("Each peer does the same task on the same workload; x Lorvane is its time over that of Lorvane with one thread (`detectEncoding()`, `detectFileEncoding()` or `toUTF8()`), measured in the same interleaved rounds for stringi and readr.",
        sprintf("The Python tools run once in a process of their own, for at most about %d s per tool and workload (on the first elements of the workload when the whole would take longer); their x Lorvane is their time per element over Lorvane's in those rounds.", python_budget)),
  "",
  peers_md,
  if (length(notes)) c("", paste("-", notes)),
  "",
  "## Targets",
  "",
  targets_md,
  "",
  sprintf("This run took %.1f minutes.", elapsed))
writeLines(enc2utf8(report), file.path(out_dir, "threads.md"), useBytes = TRUE)
cat(report, sep = "\n")

# ---- the summary for the README --------------------------------------------------
shown <- c("distinct sentences", "distinct documents", "column, 1% distinct",
           "2,000 files of 50 KB", "2,000 files, first 8 KB", "toUTF8(), sentences")
many <- max(counts[counts <= 8])
cell <- function(v) if (length(v) != 1 || is.na(v)) "" else sprintf("%.2g", v)
cell_x <- function(v) if (length(v) != 1 || is.na(v)) "\u2014" else
  paste0(if (v >= 10) sprintf("%.0f", v) else sprintf("%.1f", v), "\u00d7")
peer_names <- if (is.null(peers)) character() else unique(peers$contender)
head_cells <- c("workload", "Lorvane, 1 thread",
                if (many > 1) sprintf("%d threads", many), peer_names)
rows <- vapply(shown, function(name) {
  w <- workloads[[match(name, vapply(workloads, `[[`, "", "name"))]]
  one <- threads$seconds[threads$workload == name & threads$threads == 1]
  label <- sprintf("%s (%s %s)", name, format(length(w$x), big.mark = ","), w$unit)
  label <- sub("^(2,000 files.*) \\(.*\\)$", "\\1", label)
  cells <- c(label, sprintf("%s s", cell(one)))
  if (many > 1) {
    cells <- c(cells, sprintf("%.2f\u00d7", threads$ratio[threads$workload == name &
                                                          threads$threads == many]))
  }
  for (p in peer_names) {
    r <- peers$ratio[peers$workload == name & peers$contender == p]
    cells <- c(cells, cell_x(r))
  }
  paste0("| ", paste(cells, collapse = " | "), " |")
}, "")
summary_md <- c(
  paste0("| ", paste(head_cells, collapse = " | "), " |"),
  paste0("|", paste(c("---", rep("---:", length(head_cells) - 1)), collapse = "|"), "|"),
  rows,
  "",
  paste0("Seconds for one call of Lorvane with one thread; the other columns give each time as a multiple of that one (below 1\u00d7 is faster). ",
         "The peers detect with their own engines: stringi and readr with ICU, chardet and charset_normalizer in Python (a separate process, one run, per element, on the whole workload or its first elements when that would take over ", python_budget, " s); ",
         "readr is called once per string or file, and stringi converts with `stri_encode()` from its first guess. ",
         "ICU looks at the first 8 KB of each input only; the row \"first 8 KB\" gives Lorvane the same (`bytes = 8192`). ",
         sprintf("Measured by bench/threads.R on %s; details in bench/threads.md.", machine)))
writeLines(enc2utf8(summary_md), file.path(out_dir, "summary-speed.md"), useBytes = TRUE)
if (insert_into_readme(summary_md, "speed")) cat("\nREADME.md: speed table updated.\n")

# ---- plot ------------------------------------------------------------------------
png(file.path(out_dir, "threads.png"), width = 1000, height = 620, res = 110,
    type = "cairo")
par(mar = c(6, 5, 3, 1))
names_w <- unique(threads$workload)
colours <- c("#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#66a61e", "#e6ab02")
plot(NA, xlim = c(1, max(counts)), ylim = c(1, max(counts)), log = "xy",
     xlab = "threads", ylab = "speedup over one thread", axes = FALSE,
     main = "Lorvane: speedup by threads")
axis(1, at = counts)
axis(2, at = counts, las = 1)
box()
abline(0, 1, lty = 2, col = "grey50")
for (i in seq_along(names_w)) {
  r <- threads[threads$workload == names_w[i], ]
  lines(r$threads, r$speedup, type = "b", pch = 19, col = colours[i], lwd = 2)
}
legend("topleft", legend = c(names_w, "one per thread"), bty = "n", cex = 0.85,
       col = c(colours[seq_along(names_w)], "grey50"),
       lty = c(rep(1, length(names_w)), 2), pch = c(rep(19, length(names_w)), NA))
mtext(machine, side = 1, line = 4.5, cex = 0.6)
invisible(dev.off())

if (all(targets$met)) {
  cat(sprintf("\nAll %d targets met.\n", nrow(targets)))
} else {
  cat(sprintf("\n%d of %d targets met; missed:\n", sum(targets$met), nrow(targets)))
  cat(sprintf("  %s: %.3f\n", targets$target[!targets$met],
              targets$measured[!targets$met]), sep = "")
}
