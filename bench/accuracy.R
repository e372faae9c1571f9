# How often each tool turns text of unknown charset into the text its
# writer meant: the sample texts of inst/extdata, and the documents,
# paragraphs, sentences, short fields and columns built from the column
# fixtures (tests/testthat/fixtures/columns.rds, made by
# tools/make-column-fixtures.R), in the 18 and 46 charsets these use.
#
#   Rscript bench/accuracy.R            # from the package root
#
# A value counts as right only when the tool's UTF-8 text is exactly the
# original. Contenders: Lorvane's toUTF8() (value by value, and pooled per
# column where the values are a column), detectEncoding() + base iconv(),
# stringi (stri_enc_detect()'s first guess + stri_encode()), readr
# (guess_encoding()'s first guess + iconv()), and Python's chardet and
# charset_normalizer (their guess + bytes.decode(), in a process of their
# own). A peer that is not installed is left out with a note.
#
# Snippets of at most 60 bytes, cut from the documents in their charsets
# at a character boundary, are judged alone too. With LORVANE_BEFORE_LIB
# set to a library that holds another build of Lorvane (main's, say), that
# build's toUTF8(pool = FALSE) is scored beside this one ("before"), in a
# process of its own, and the two are timed on the distinct short fields
# that are neither plain ASCII nor UTF-8, one thread, in turns.
#
# Writes bench/accuracy.md and bench/summary-accuracy.md, and puts the
# summary into README.md between its accuracy table markers when it has
# them.

suppressPackageStartupMessages(library(Lorvane))
out_dir <- "bench"
source(file.path(out_dir, "common.R"))
started <- Sys.time()
options(Lorvane.threads = 1L)

peers_here <- find_peers("column is")
have_stringi <- peers_here$stringi
have_readr <- peers_here$readr
python <- peers_here$python
python_tools <- peers_here$python_tools
notes <- peers_here$notes

fx <- readRDS(file.path("tests", "testthat", "fixtures", "columns.rds"))
script_of <- setNames(fx$sources$script, fx$sources$language)

# ---- the values --------------------------------------------------------------
# HZ (RFC 1843), which iconv cannot write: GB2312 pairs with their high bits
# cleared between ~{ and ~}, and "~" written as "~~" outside them.
encode_hz <- function(text) {
  pieces <- character()
  inside <- FALSE
  for (ch in strsplit(text, "")[[1]]) {
    gb <- iconv(ch, "UTF-8", "GB2312", toRaw = TRUE)[[1]]
    if (is.null(gb)) return(NA_character_)
    wide <- length(gb) == 2L
    if (wide != inside) pieces <- c(pieces, if (wide) "~{" else "~}")
    inside <- wide
    pieces <- c(pieces, if (wide) rawToChar(as.raw(as.integer(gb) - 128L)) else
      if (ch == "~") "~~" else ch)
  }
  if (inside) pieces <- c(pieces, "~}")
  paste(pieces, collapse = "")
}
encode_in <- function(text, charset) {
  if (charset == "HZ-GB-2312") vapply(text, encode_hz, "", USE.NAMES = FALSE)
  else iconv(text, "UTF-8", charset)
}
# Each text in its own charset.
encode_each <- function(text, charset) {
  out <- rep(NA_character_, length(text))
  for (cs in unique(charset)) {
    at <- which(charset == cs)
    out[at] <- encode_in(text[at], cs)
  }
  out
}
# Whether the original text can be had back from the bytes at all, given
# the right charset: with iconv() or with toUTF8(from =) (iconv knows no
# HZ). A value for which neither does defines no intended text and is left
# out.
recoverable <- function(value, truth, charset) {
  ok <- logical(length(value))
  for (cs in unique(charset)) {
    at <- which(charset == cs & !is.na(value))
    back_iconv <- tryCatch(suppressWarnings(iconv(value[at], cs, "UTF-8")),
                           error = function(e) rep(NA_character_, length(at)))
    back_lorvane <- suppressWarnings(toUTF8(value[at], from = cs))
    ok[at] <- same(back_iconv, truth[at]) | same(back_lorvane, truth[at])
  }
  ok
}
# Text equal byte for byte; NA is never right.
same <- function(got, truth) {
  got <- as.character(got)
  ok <- !is.na(got)
  a <- got[ok]
  b <- truth[ok]
  Encoding(a) <- "bytes"
  Encoding(b) <- "bytes"
  ok[ok] <- a == b
  ok
}

items <- list()
add_items <- function(kind, value, truth, charset, language) {
  Encoding(value) <- "bytes"
  keep <- !is.na(value) & recoverable(value, truth, charset)
  items[[length(items) + 1]] <<- data.frame(
    kind = kind, value = value[keep], truth = enc2utf8(truth[keep]),
    charset = charset[keep], script = unname(script_of[language[keep]]),
    stringsAsFactors = FALSE)
  sum(!keep)
}
dropped <- c()

# The sample texts: one paragraph each, in 18 charsets (plain ASCII left out).
samples <- read.csv(file.path(extdata, "samples.csv"), stringsAsFactors = FALSE)
samples <- samples[samples$charset != "ASCII", ]
sample_bytes <- vapply(file.path(extdata, samples$file), function(p)
  readChar(p, file.size(p), useBytes = TRUE), "")
sample_truth <- vapply(seq_along(sample_bytes), function(k)
  iconv(sample_bytes[[k]], samples$charset[k], "UTF-8"), "")
dropped["sample texts"] <- add_items("sample texts", unname(sample_bytes),
                                     sample_truth, samples$charset, samples$language)

# Documents: all the paragraphs of one source, one per line, as one text.
paras <- fx$paragraphs
paras$charset <- fx$sources$charset[match(paras$source, fx$sources$source)]
paras$language <- fx$sources$language[match(paras$source, fx$sources$source)]
by_source <- split(seq_len(nrow(paras)), paras$source)
doc_value <- vapply(by_source, function(i) {
  raws <- lapply(paras$value[i], charToRaw)
  rawToChar(unlist(Map(function(r, last) if (last) r else c(r, as.raw(10)),
                       raws, seq_along(raws) == length(raws))))
}, "")
doc_truth <- vapply(by_source, function(i) paste(paras$truth[i], collapse = "\n"), "")
first <- vapply(by_source, `[`, 1L, 1L)
dropped["documents"] <- add_items("documents", unname(doc_value), unname(doc_truth),
                                  paras$charset[first], paras$language[first])

# Paragraphs, one per value.
dropped["paragraphs"] <- add_items("paragraphs", paras$value, paras$truth,
                                   paras$charset, paras$language)

# Sentences cut from the paragraphs (Thai, written without sentence marks,
# at its spaces), of 15 characters or more, each encoded in its source's
# charset.
cut_sentences <- function(text, language) {
  pattern <- if (language == "thai") "\\s+" else "(?<=[.!?;\u061f])\\s+|(?<=[\u3002\uff01\uff1f])"
  s <- trimws(strsplit(text, pattern, perl = TRUE)[[1]])
  s[nchar(s) >= 15]
}
sentence_rows <- do.call(rbind, lapply(seq_len(nrow(paras)), function(k) {
  s <- cut_sentences(paras$truth[k], paras$language[k])
  if (!length(s)) return(NULL)
  data.frame(source = paras$source[k], truth = s, charset = paras$charset[k],
             language = paras$language[k], stringsAsFactors = FALSE)
}))
sentence_rows <- sentence_rows[!duplicated(sentence_rows[c("source", "truth")]), ]
sentence_value <- encode_each(sentence_rows$truth, sentence_rows$charset)
dropped["sentences"] <- add_items("sentences", sentence_value, sentence_rows$truth,
                                  sentence_rows$charset, sentence_rows$language)

# Snippets: each document cut, from its start, into runs of as many
# characters as fit in 60 bytes in its charset (each character's bytes
# counted alone, which for ISO-2022-JP and HZ counts their shifts more than
# once, so those snippets may be shorter); a last run shorter than that is
# left out.
cut_snippets <- function(text, charset, most = 60) {
  chars <- strsplit(text, "")[[1]]
  size <- vapply(chars, function(ch) {
    b <- encode_in(ch, charset)
    if (is.na(b)) most + 1L else nchar(b, type = "bytes")
  }, 0L, USE.NAMES = FALSE)
  out <- character()
  start <- 1L
  while (start <= length(chars)) {
    total <- cumsum(size[start:length(chars)])
    fit <- sum(total <= most)
    if (fit == 0L || (start + fit - 1L == length(chars) && total[fit] < most)) break
    out <- c(out, paste(chars[start:(start + fit - 1L)], collapse = ""))
    start <- start + fit
  }
  out
}
snippet_rows <- do.call(rbind, lapply(seq_along(by_source), function(k) {
  at <- first[[k]]
  cut <- cut_snippets(doc_truth[[k]], paras$charset[at])
  if (!length(cut)) return(NULL)
  data.frame(truth = cut, charset = paras$charset[at], language = paras$language[at],
             stringsAsFactors = FALSE)
}))
snippet_value <- encode_each(snippet_rows$truth, snippet_rows$charset)
dropped["60-byte snippets"] <- add_items("60-byte snippets", snippet_value, snippet_rows$truth,
                                         snippet_rows$charset, snippet_rows$language)

# Short fields: the fixture's fields (8 to 24 characters), each alone. Every
# field converts back with its charset (the fixture keeps no other).
fields <- fx$fields
fields$charset <- fx$sources$charset[match(fields$source, fx$sources$source)]
fields$language <- fx$sources$language[match(fields$source, fx$sources$source)]
dropped["short fields"] <- add_items("short fields", fields$value, fields$truth,
                                     fields$charset, fields$language)
stopifnot(dropped[["short fields"]] == 0)
values <- do.call(rbind, items)
field_row <- which(values$kind == "short fields")   # row of field id k
cat(sprintf("%s values: %s\n", format(nrow(values), big.mark = ","),
            paste(names(table(values$kind)), table(values$kind), collapse = ", ")))

# ---- each value alone ------------------------------------------------------------
# iconv() one value at a time: given several, R's iconv() carries a letter
# from the end of one element into the next with the composing converters
# of WINDOWS-1255 and WINDOWS-1258, which would count against the detector
# what the converter does.
detect_then_iconv <- function(x, from) {
  vapply(seq_along(x), function(i) {
    if (is.na(from[i]) || !nzchar(from[i])) return(NA_character_)
    tryCatch(suppressWarnings(iconv(x[i], from[i], "UTF-8")),
             error = function(e) NA_character_)
  }, "")
}
stringi_guess <- function(x) {
  vapply(stringi::stri_enc_detect(x), function(g)
    if (NROW(g)) g$Encoding[1] else NA_character_, "")
}
readr_guess <- function(x) {
  vapply(x, function(s) {
    g <- readr::guess_encoding(charToRaw(s))
    if (nrow(g)) g$encoding[1] else NA_character_
  }, "", USE.NAMES = FALSE)
}
python_convert <- function(tool, records, mode = "convert") {
  input <- tempfile(fileext = ".bin")
  output <- tempfile(fileext = ".bin")
  on.exit(unlink(c(input, output)))
  write_records(records, input)
  status <- system2(python$path, c(file.path(out_dir, "peers.py"), mode, tool,
                                   input, output))
  if (status != 0) stop(tool, " failed")
  read_converted(output)
}

x <- values$value
alone <- list()
cat("toUTF8(pool = FALSE)...\n")
alone[["Lorvane toUTF8()"]] <- suppressWarnings(toUTF8(x, pool = FALSE))
before_lib <- Sys.getenv("LORVANE_BEFORE_LIB")
before_name <- "Lorvane toUTF8(), before"
# Runs `code` (which sees `x`) in another R process with the before build of
# Lorvane loaded, and gives back its value.
run_before <- function(code, x) {
  io <- tempfile(fileext = c(".rds", ".rds", ".R"))
  on.exit(unlink(io))
  saveRDS(x, io[1])
  writeLines(c(sprintf("suppressPackageStartupMessages(library(Lorvane, lib.loc = %s))",
                       deparse(before_lib)),
               "options(Lorvane.threads = 1L)",
               sprintf("x <- readRDS(%s)", deparse(io[1])),
               sprintf("saveRDS({%s}, %s)", code, deparse(io[2]))), io[3])
  if (system2(file.path(R.home("bin"), "Rscript"), io[3]) != 0) stop("the before build failed")
  readRDS(io[2])
}
before_version <- NULL
if (nzchar(before_lib)) {
  cat("toUTF8(pool = FALSE), before...\n")
  alone[[before_name]] <- run_before("as.vector(suppressWarnings(toUTF8(x, pool = FALSE)))", x)
  before_version <- run_before("as.character(packageVersion('Lorvane'))", 0)
}
cat("detectEncoding() + iconv()...\n")
alone[["detectEncoding() + iconv()"]] <- detect_then_iconv(x, detectEncoding(x))
if (have_stringi) {
  cat("stringi...\n")
  alone[["stringi"]] <- stringi_from(x, stringi_guess(x))
}
if (have_readr) {
  cat("readr...\n")
  alone[["readr"]] <- detect_then_iconv(x, readr_guess(x))
}
for (tool in python_tools) {
  cat(tool, "...\n")
  alone[[tool]] <- python_convert(tool, lapply(x, charToRaw))$text
}
right_alone <- lapply(alone, same, truth = values$truth)
contenders <- names(alone)

# ---- the cost of judging short values alone --------------------------------------
# toUTF8(pool = FALSE) on the distinct short fields that are neither plain
# ASCII nor UTF-8, one thread: the median of five timings, this build and
# the before build in turns, three turns each.
cost <- NULL
if (nzchar(before_lib)) {
  short_x <- unique(values$value[values$kind == "short fields"])
  short_x <- short_x[!validUTF8(short_x)]
  time_code <- "median(replicate(5, system.time(suppressWarnings(toUTF8(x, pool = FALSE)))[['elapsed']]))"
  rounds <- replicate(3, c(
    now = median(replicate(5, system.time(suppressWarnings(toUTF8(short_x, pool = FALSE)))[["elapsed"]])),
    before = run_before(time_code, short_x)))
  cost <- list(values = length(short_x), now = median(rounds["now", ]),
               before = median(rounds["before", ]))
}

# ---- columns -----------------------------------------------------------------------
# Lorvane judges a column with toUTF8() (pool = TRUE). Each other contender
# judges it its own way with one guess: all the column's values joined, one
# per line, as one text (a file of the column), and every value converted
# from that guess.
column_sets <- list("single-source columns" = fx$single,
                    "mixed columns" = c(fx$mixed, fx$minority))
column_rows <- list()
for (set in names(column_sets)) {
  cols <- column_sets[[set]]
  joined <- vapply(cols, function(col) {
    rawToChar(unlist(lapply(fields$value[col$ids], function(v)
      c(charToRaw(v), as.raw(10)))))
  }, "")
  ids <- lapply(cols, `[[`, "ids")
  col_of <- rep(seq_along(cols), lengths(ids))
  all_ids <- unlist(ids)
  vx <- fields$value[all_ids]
  truth <- fields$truth[all_ids]
  got <- list()
  got[["Lorvane toUTF8()"]] <- unlist(lapply(ids, function(i)
    suppressWarnings(toUTF8(fields$value[i]))))
  got[["detectEncoding() + iconv()"]] <- detect_then_iconv(vx, detectEncoding(joined)[col_of])
  if (have_stringi) got[["stringi"]] <- stringi_from(vx, stringi_guess(joined)[col_of])
  if (have_readr) got[["readr"]] <- detect_then_iconv(vx, readr_guess(joined)[col_of])
  for (tool in python_tools) {
    # peers.py "column" mode: a record with the number of values, then the
    # values; the guess is made on them joined, one per line.
    records <- unlist(lapply(ids, function(i)
      c(list(charToRaw(as.character(length(i)))), lapply(fields$value[i], charToRaw))),
      recursive = FALSE)
    got[[tool]] <- python_convert(tool, records, "column")$text
  }
  for (contender in names(got)) {
    ok <- same(got[[contender]], truth)
    whole <- tapply(ok, col_of, all)
    column_rows[[length(column_rows) + 1]] <- data.frame(
      set = set, contender = contender, columns = length(cols),
      values = length(ok), right = sum(ok), whole_columns = sum(whole),
      alone = sum(right_alone[[contender]][field_row[all_ids]]),
      stringsAsFactors = FALSE)
  }
}
columns <- do.call(rbind, column_rows)

# ---- tables ------------------------------------------------------------------------------
pct <- function(k, n) sprintf("%.1f", 100 * k / n)
kinds <- c("sample texts", "documents", "paragraphs", "sentences", "60-byte snippets",
           "short fields")
header <- function(first) c(
  paste0("| ", paste(c(first, contenders), collapse = " | "), " |"),
  paste0("|", paste(c(rep("---", length(first) - 1), "---:",
                      rep("---:", length(contenders))), collapse = "|"), "|"))
kind_info <- function(k) {
  at <- values$kind == k
  chars <- nchar(values$truth[at])
  sprintf("%s (%s values, %d charsets, %d to %s characters, median %d; %.0f%% plain ASCII)",
          k, format(sum(at), big.mark = ","), length(unique(values$charset[at])),
          min(chars), format(max(chars), big.mark = ","), as.integer(median(chars)),
          100 * mean(!grepl("[^\001-\177]", values$truth[at], useBytes = TRUE)))
}
by_kind_md <- c(header(c("kind", "values")),
  vapply(kinds, function(k) {
    at <- values$kind == k
    cells <- vapply(contenders, function(c) pct(sum(right_alone[[c]][at]), sum(at)), "")
    paste0("| ", paste(c(k, format(sum(at), big.mark = ","), cells), collapse = " | "), " |")
  }, ""))
scripts <- c("latin", "cyrillic", "greek", "hebrew", "arabic", "thai", "cjk")
by_script_md <- c(header(c("kind", "script", "values")),
  unlist(lapply(kinds, function(k) {
    unlist(lapply(scripts, function(s) {
      at <- values$kind == k & values$script == s
      if (!any(at)) return(NULL)
      cells <- vapply(contenders, function(c) pct(sum(right_alone[[c]][at]), sum(at)), "")
      paste0("| ", paste(c(k, s, format(sum(at), big.mark = ","), cells),
                         collapse = " | "), " |")
    }))
  })))
charsets <- sort(unique(values$charset))
by_charset_md <- c(header(c("charset", "values")),
  vapply(charsets, function(cs) {
    at <- values$charset == cs
    cells <- vapply(contenders, function(c) pct(sum(right_alone[[c]][at]), sum(at)), "")
    paste0("| ", paste(c(cs, format(sum(at), big.mark = ","), cells), collapse = " | "), " |")
  }, ""))
columns_md <- c(
  "| columns | contender | values right, each alone | values right, judged as a column | whole columns right |",
  "|---|---|---:|---:|---:|",
  sprintf("| %s (%d) | %s | %s%% | %s%% | %s%% |", columns$set, columns$columns,
          columns$contender, pct(columns$alone, columns$values),
          pct(columns$right, columns$values),
          pct(columns$whole_columns, columns$columns)))

versions <- c(
  sprintf("Lorvane %s", packageVersion("Lorvane")),
  if (have_stringi) sprintf("stringi %s (ICU %s)", packageVersion("stringi"),
                            suppressWarnings(stringi::stri_info())$ICU.version),
  if (have_readr) sprintf("readr %s", packageVersion("readr")),
  if (length(python_tools)) sprintf("%s %s (%s)", python_tools,
                                    python$versions[python_tools], python$path))
elapsed <- as.numeric(difftime(Sys.time(), started, units = "mins"))
report <- c(
  "# Accuracy: text of unknown charset to the intended UTF-8",
  "",
  paste0("Machine: ", machine_description(), ". Tools: ", paste(versions, collapse = "; "), "."),
  "",
  "A value counts as right only when the tool's UTF-8 text is exactly the original text, byte for byte; a value the tool names no charset for, converts to NA, or converts to other letters counts as wrong. Each contender is used as its documentation shows:",
  "",
  "- Lorvane toUTF8(): `toUTF8(x, pool = FALSE)` for values judged each alone; `toUTF8(x)` (pool = TRUE, the default) for a column.",
  if (nzchar(before_lib)) sprintf("- Lorvane toUTF8(), before: `toUTF8(x, pool = FALSE)` of the build in %s (Lorvane %s), run in a process of its own.", before_lib, before_version),
  "- detectEncoding() + iconv(): the detected name given to base R's `iconv(from =)`, one value at a time (given several values, R's iconv() carries a letter from the end of one into the next with WINDOWS-1255 and WINDOWS-1258, which toUTF8() does not); `\"\"` and names iconv does not know (HZ-GB-2312) give NA.",
  "- stringi: the first guess of `stri_enc_detect()`, then `stri_encode(from = guess, to = \"UTF-8\")` (NA where stringi's ICU has no converter of that name).",
  "- readr: the first guess of `guess_encoding()` on the value's bytes (with its default threshold 0.2: no guess counts as wrong), then base `iconv()` from it, one value at a time. Its guesses are ICU's names, and iconv does not know some of them (ISO-8859-8-I, IBM420_ltr).",
  "- chardet, charset_normalizer: `chardet.detect(b)[\"encoding\"]` or `from_bytes(b).best().encoding`, then `b.decode(name)` in Python (strict), all values of a run in one separate Python process.",
  "",
  paste0("The values: the sample texts of inst/extdata (their UTF-8 originals are those in tools/make-samples.R, encoded with iconv); and, from the column fixtures (tests/testthat/fixtures/columns.rds: everyday prose written for them in ",
         length(unique(fx$sources$language)), " languages, in the ", nrow(fx$sources),
         " pairs of language and charset of tools/make-column-fixtures.R), whole documents (all the paragraphs of one source as one text), paragraphs, sentences cut from the paragraphs, snippets of the documents of at most 60 bytes each in their charset (as many characters as fit, cut at a character boundary; each character's bytes counted alone, so ISO-2022-JP and HZ snippets, whose shifts are counted more than once, may be shorter), and short fields of 8 to 24 characters. A value is kept only if its original comes back from its bytes given its true charset, by iconv() or by toUTF8(from =) (iconv has no HZ); that left out ",
         paste(sprintf("%d %s", dropped, names(dropped)), collapse = ", "), "."),
  "",
  paste0("- ", vapply(kinds, kind_info, "")),
  "",
  "## Each value judged alone (% right)",
  "",
  by_kind_md,
  "",
  if (!is.null(cost)) c(
    "## The cost of judging short values alone",
    "",
    sprintf("`toUTF8(x, pool = FALSE)` on the %s distinct short fields that are neither plain ASCII nor UTF-8, one thread, the median of three turns of five timings each: %.3f s now, %.3f s before (%.2f times; %.1f and %.1f microseconds a value).",
            format(cost$values, big.mark = ","), cost$now, cost$before, cost$now / cost$before,
            1e6 * cost$now / cost$values, 1e6 * cost$before / cost$values),
    ""),
  "## Columns (% right)",
  "",
  "Single-source columns hold all the fields of one cut of one source's text (one language, one charset); mixed columns draw fields from two or three sources of different charsets (20 fields each, or 200 and 10). Judged as a column: Lorvane's `toUTF8(x)`, which pools the column's values; every other contender gets all the values of the column joined, one per line, as one text (what a file of the column would give it), and its one guess converts every value. Whole columns right: every value of the column right.",
  "",
  columns_md,
  "",
  "## By script (% right, each value alone)",
  "",
  by_script_md,
  "",
  "## By charset (% right, each value alone, all kinds)",
  "",
  by_charset_md,
  if (length(notes)) c("", paste("-", notes)),
  "",
  sprintf("This run took %.1f minutes.", elapsed))
writeLines(enc2utf8(report), file.path(out_dir, "accuracy.md"), useBytes = TRUE)
cat(report, sep = "\n")

# ---- the summary for the README -----------------------------------------------------------
summary_row <- function(label, cells) paste0("| ", paste(c(label, cells), collapse = " | "), " |")
contenders <- setdiff(contenders, before_name)
col_cells <- function(set) vapply(contenders, function(c) {
  r <- columns[columns$set == set & columns$contender == c, ]
  paste0(pct(r$right, r$values), "%")
}, "")
alone_cells <- function(k) vapply(contenders, function(c) {
  at <- values$kind == k
  paste0(pct(sum(right_alone[[c]][at]), sum(at)), "%")
}, "")
summary_md <- c(
  paste0("| text | ", paste(contenders, collapse = " | "), " |"),
  paste0("|---|", paste(rep("---:", length(contenders)), collapse = "|"), "|"),
  summary_row(sprintf("documents (%d)", sum(values$kind == "documents")), alone_cells("documents")),
  summary_row(sprintf("paragraphs (%d)", sum(values$kind == "paragraphs")), alone_cells("paragraphs")),
  summary_row(sprintf("sentences (%s)", format(sum(values$kind == "sentences"), big.mark = ",")),
              alone_cells("sentences")),
  summary_row(sprintf("60-byte snippets, each alone (%s)",
                      format(sum(values$kind == "60-byte snippets"), big.mark = ",")),
              alone_cells("60-byte snippets")),
  summary_row(sprintf("short fields, each alone (%s)",
                      format(sum(values$kind == "short fields"), big.mark = ",")),
              alone_cells("short fields")),
  summary_row(sprintf("single-source columns (%d)", length(column_sets[[1]])),
              col_cells("single-source columns")),
  summary_row(sprintf("mixed columns (%d)", length(column_sets[[2]])),
              col_cells("mixed columns")),
  "",
  paste0("Share of values converted to exactly the original text, in ",
         length(unique(values$charset)), " charsets. Columns: Lorvane's `toUTF8()` pools each column; ",
         "the others guess once from the column's values joined as one text. ",
         "readr and detectEncoding() convert with iconv(), stringi with stri_encode(), the Python tools with bytes.decode(). ",
         sprintf("Measured by bench/accuracy.R (%s); details in bench/accuracy.md.",
                 paste(versions, collapse = ", "))))
writeLines(enc2utf8(summary_md), file.path(out_dir, "summary-accuracy.md"), useBytes = TRUE)
if (insert_into_readme(summary_md, "accuracy")) cat("\nREADME.md: accuracy table updated.\n")
