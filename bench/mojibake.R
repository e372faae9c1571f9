# Measures fixMojibake(): the share of each kind of mojibake it repairs
# exactly, the clean values it changes, and its cost on clean columns
# against validUTF8() on the same vector. The texts are the package's
# fixtures (tests/testthat/fixtures/mojibake-*), made into each kind by
# tests/testthat/fixtures/mojibake-kinds.R, as the tests do.
#
#   Rscript bench/mojibake.R        # from the package root
#   MOJIBAKE_BASELINE_LIB=/tmp/lib-main Rscript bench/mojibake.R   # and another build's speed beside it
#
# Writes bench/mojibake.md.
suppressPackageStartupMessages(library(Lorvane))
set.seed(11)
fixture_dir <- file.path("tests", "testthat", "fixtures")
source(file.path(fixture_dir, "mojibake-kinds.R"))
sentences <- mojibake_sentences(fixture_dir)
lookalikes <- mojibake_lookalikes(fixture_dir)

# The naive repair the issue measured: re-encode the whole value to one of
# six charsets and keep the first result that is valid UTF-8 and shorter.
naive <- function(x) {
  vapply(x, function(v) {
    for (charset in c("WINDOWS-1252", "ISO-8859-1", "WINDOWS-1250", "WINDOWS-1251",
                      "KOI8-R", "MACINTOSH")) {
      bytes <- iconv(v, "UTF-8", charset, toRaw = TRUE)[[1]]
      if (is.null(bytes)) next
      s <- rawToChar(bytes)
      Encoding(s) <- "UTF-8"
      if (validUTF8(s) && nchar(s, "bytes") < nchar(v, "bytes")) return(s)
    }
    v
  }, "", USE.NAMES = FALSE)
}

holdout <- mojibake_sentences(fixture_dir, "mojibake-holdout.tsv")
all_kinds <- function(s) c(mojibake_pure_kinds(s), mojibake_mixed_kinds(s), mojibake_lossy_kinds(s))
kinds <- all_kinds(sentences)
# Values whose result holds a character that is neither in the input nor
# in the text as written: a misreading, not a repair left undone.
foreign <- function(out, input, expected) {
  sum(mapply(function(o, i, e) length(setdiff(utf8ToInt(o), c(utf8ToInt(i), utf8ToInt(e)))) > 0,
             out, input, expected))
}
# Values into which the repair put a wrong character: aligned with the text
# as written, the result has a character that differs from it there and is
# not one of the input's (so not mojibake left as it is).
misread <- function(out, input, expected) {
  sum(mapply(function(o, i, e) {
    if (o == e) return(FALSE)
    trafos <- strsplit(attr(adist(e, o, counts = TRUE), "trafos"), "")[[1]]
    chars <- strsplit(o, "")[[1]]
    kept <- unique(strsplit(i, "")[[1]])
    at <- cumsum(trafos != "D")
    any(trafos %in% c("S", "I") & !(chars[at] %in% kept))
  }, out, input, expected))
}
held <- all_kinds(holdout)
group_of <- function(kind) {
  g <- sub(" .*", "", kind)
  g[grepl("+", kind, fixed = TRUE)] <- "two layers"
  g
}
held_rows <- do.call(rbind, lapply(names(held), function(k) {
  x <- held[[k]]
  fixed <- fixMojibake(x$input)
  data.frame(kind = k, values = nrow(x), repaired = sum(fixed == x$expected),
             naive = sum(naive(x$input) == x$expected),
             misread = misread(fixed, x$input, x$expected))
}))
held_rows$group <- group_of(held_rows$kind)
held_clean <- mojibake_clean_kinds(holdout, character())
held_clean <- held_clean[lengths(held_clean) > 0]
held_changed <- vapply(held_clean, function(x) sum(fixMojibake(x) != x), 0)
rows <- lapply(names(kinds), function(k) {
  x <- kinds[[k]]
  fixed <- fixMojibake(x$input)
  data.frame(kind = k, values = nrow(x), repaired = sum(fixed == x$expected),
             naive = sum(naive(x$input) == x$expected),
             changed_wrongly = sum(fixed != x$expected & fixed != x$input),
             foreign = foreign(fixed, x$input, x$expected),
             misread = misread(fixed, x$input, x$expected),
             stringsAsFactors = FALSE)
})
repair <- do.call(rbind, rows)
repair$group <- group_of(repair$kind)
pct <- function(a, b) sprintf("%.2f%%", 100 * a / b)

# Lossy lines, split by whether a byte was really lost (the rest only had a
# no-break space written as a space, or nothing at all).
lossy <- kinds[["lossy WINDOWS-1252"]]
lost <- vapply(lossy$expected, function(t) any(utf8_bytes(t) %in% c(0x81, 0x8D, 0x8F, 0x90, 0x9D)),
               TRUE, USE.NAMES = FALSE)
lossy_fixed <- fixMojibake(lossy$input) == lossy$expected
lossy_languages <- sentences$language[match(lossy$expected, sentences$text)]
latin <- c("english", "german", "french", "spanish", "portuguese", "italian", "dutch",
           "swedish", "norwegian", "danish", "finnish", "icelandic", "polish", "czech",
           "slovak", "hungarian", "romanian", "croatian", "slovenian", "turkish",
           "lithuanian", "latvian", "estonian", "catalan", "azerbaijani", "welsh", "emoji")

clean <- mojibake_clean_kinds(sentences, lookalikes)
clean_rows <- do.call(rbind, lapply(names(clean), function(k) {
  x <- clean[[k]]
  fixed <- fixMojibake(x)
  data.frame(kind = k, values = length(x), changed = sum(fixed != x),
             same_strings = sum(vapply(seq_along(x), function(i) identical(fixed[i], x[i]), TRUE)),
             naive_changed = sum(naive(x) != x))
}))

# ---- real text: R's own message translations ---------------------------------
# Text nobody wrote for this package: the translated messages R ships (.mo
# files, read with gettext's msgunfmt when it is installed). Clean, then
# through each charset, whole and in 20-character fields.
real_text <- function() {
  if (!nzchar(Sys.which("msgunfmt"))) return(NULL)
  dirs <- list.dirs(file.path(R.home("share"), "..", "library", "translations"), recursive = FALSE)
  if (length(dirs) == 0) dirs <- list.dirs(system.file(package = "translations"), recursive = FALSE)
  mo <- unlist(lapply(dirs, function(d) list.files(file.path(d, "LC_MESSAGES"), "[.]mo$", full.names = TRUE)))
  if (length(mo) == 0) return(NULL)
  lines <- unlist(lapply(mo, function(f) system2("msgunfmt", shQuote(f), stdout = TRUE, stderr = FALSE)))
  msg <- sub('^msgstr(\\[[0-9]+\\])? "(.*)"$', "\\2", grep("^msgstr", lines, value = TRUE, useBytes = TRUE))
  msg <- gsub('\\\\n|\\\\t', " ", msg, useBytes = TRUE)
  msg <- gsub('\\\\"', '"', msg, useBytes = TRUE)
  Encoding(msg) <- "UTF-8"
  msg <- unique(msg[validUTF8(msg) & nzchar(msg)])
  # Leave out messages that are themselves damaged: bytes shown as "<e9>"
  # (a catalogue in another charset), C1 codes, U+FFFD.
  msg <- msg[!grepl("<[0-9a-f]{2}>|[\u0080-\u009f\ufffd]", msg, perl = TRUE)]
  list(all = msg, languages = basename(dirs), mo = length(mo))
}
real <- real_text()
if (!is.null(real)) {
  non_ascii <- real$all[grepl("[^ -~]", real$all)]
  real_fields <- fields_of(non_ascii, step = 11L)
  real_clean <- c(messages = sum(fixMojibake(real$all) != real$all),
                  fields = sum(fixMojibake(real_fields) != real_fields))
  sampled <- sample(non_ascii, min(3000L, length(non_ascii)))
  sampled_fields <- fields_of(sample(non_ascii, min(600L, length(non_ascii))), step = 13L)
  real_rows <- do.call(rbind, lapply(c("WINDOWS-1252", "WINDOWS-1250", "WINDOWS-1251", "KOI8-R",
                                       "MACINTOSH", "CP437", "WINDOWS-1252+WINDOWS-1252",
                                       "WINDOWS-1251+WINDOWS-1252"), function(cs) {
    whole_in <- decode_layers(sampled, cs)
    fields_in <- decode_layers(sampled_fields, cs)
    whole_out <- fixMojibake(whole_in)
    fields_out <- fixMojibake(fields_in)
    data.frame(kind = cs, whole = pct(sum(whole_out == sampled), length(sampled)),
               whole_wrong = sum(whole_out != sampled & whole_out != whole_in),
               fields = pct(sum(fields_out == sampled_fields), length(sampled_fields)),
               fields_wrong = sum(fields_out != sampled_fields & fields_out != fields_in))
  }))
  how <- rep_len(c("drop", "question", "replacement"), length(sampled))
  lossy_in <- decode_lossy(sampled, how)
  lossy_out <- fixMojibake(lossy_in)
}

# ---- clean look-alikes by kind ---------------------------------------------
lookalike_kinds <- mojibake_lookalike_kinds(fixture_dir, sentences)
lookalike_rows <- do.call(rbind, lapply(names(lookalike_kinds), function(k) {
  x <- lookalike_kinds[[k]]
  data.frame(kind = k, values = length(x), changed = sum(fixMojibake(x) != x),
             naive_changed = sum(naive(x) != x))
}))

# ---- letters beyond the Basic Multilingual Plane, lone symbols ---------------
# Each fixture sentence with a Gothic, Old Italic or Deseret word in it, and
# with a lone square, a check mark or an arrow as the only symbol of its line,
# through WINDOWS-1252, ISO-8859-1 and WINDOWS-1251; and their clean forms.
far_words <- c("\U00010341\U00010330\U00010339\U0001033D\U00010343",
               "\U00010300\U00010314\U00010304",
               "\U00010414\U0001043B\U00010445\U0001042F\U00010449\U0001042F\U0001043B")
symbols <- c("\u25a0", "\u2713", "\u2192")
with_far <- paste(sentences$text, rep_len(far_words, nrow(sentences)))
with_symbol <- paste(rep_len(symbols, nrow(sentences)), sentences$text)
extra_rows <- do.call(rbind, lapply(c("WINDOWS-1252", "ISO-8859-1", "WINDOWS-1251"), function(cs) {
  rbind(data.frame(kind = paste("Gothic, Old Italic, Deseret words,", cs), values = length(with_far),
                   repaired = pct(sum(fixMojibake(decode_as(with_far, cs)) == with_far), length(with_far))),
        data.frame(kind = paste("a lone \u25a0, \u2713 or \u2192,", cs), values = length(with_symbol),
                   repaired = pct(sum(fixMojibake(decode_as(with_symbol, cs)) == with_symbol),
                                  length(with_symbol))))
}))
extra_clean <- sum(fixMojibake(c(with_far, with_symbol)) != c(with_far, with_symbol))

# ---- speed on damaged documents --------------------------------------------
# The documents (three sentences of a language) through each charset of the
# pure kinds, against a re-encode of the same values to WINDOWS-1252 with
# iconv() (what one charset costs); and one long line (all documents of
# WINDOWS-1252 mojibake joined with spaces, repeated), at two lengths.
damaged <- unlist(lapply(mojibake_pure_kinds(sentences)[grep("^whole ", names(mojibake_pure_kinds(sentences)))],
                         `[[`, "input"), use.names = FALSE)
# Each copy numbered, so that no value repeats another (fixMojibake() takes
# a repeat's answer from its answer table: that would be no repair).
copies <- ceiling(20e6 / sum(nchar(damaged, "bytes")))
damaged <- paste(rep(seq_len(copies), each = length(damaged)), rep(damaged, copies))
damaged_mb <- sum(nchar(damaged, "bytes")) / 1e6
best_of <- function(f, rounds = 3) min(vapply(seq_len(rounds), function(i) system.time(f())[["elapsed"]], 0))
# One-thread rounds run each in a fresh child process: timed in this process,
# after the accuracy sections, string making and garbage collection cost more
# than in a user's session. MOJIBAKE_BASELINE_LIB names the library of another
# build (say main's), whose rounds alternate with this build's the same way.
baseline <- Sys.getenv("MOJIBAKE_BASELINE_LIB")
values_file <- tempfile(fileext = ".rds")
saveRDS(damaged, values_file)
time_child <- function(lib) {
  child <- tempfile(fileext = ".R")
  writeLines(c(sprintf("suppressPackageStartupMessages(library(Lorvane, lib.loc = %s))", deparse(lib)),
               sprintf("x <- readRDS(%s)", deparse(values_file)),
               "invisible(fixMojibake(x[1:100]))",
               "cat(system.time(fixMojibake(x, threads = 1))[['elapsed']],",
               "    system.time(iconv(x, 'UTF-8', 'WINDOWS-1252'))[['elapsed']])"), child)
  out <- system2(file.path(R.home("bin"), "Rscript"), child, stdout = TRUE)
  as.numeric(strsplit(out, " ")[[1]])
}
this_lib <- dirname(find.package("Lorvane"))
one_thread <- baseline_seconds <- reencode <- rep(NA_real_, 3)
for (round in 1:3) {
  t <- time_child(this_lib)
  one_thread[round] <- t[1]
  reencode[round] <- t[2]
  if (nzchar(baseline)) baseline_seconds[round] <- time_child(baseline)[1]
}
speed <- data.frame(
  what = c("fixMojibake(), 1 thread", "fixMojibake(), 4 threads", "iconv() to WINDOWS-1252"),
  seconds = c(min(one_thread),
              best_of(function() fixMojibake(damaged, threads = 4)),
              min(reencode)))
if (nzchar(baseline))
  speed <- rbind(speed[1, ], data.frame(what = sprintf("fixMojibake(), 1 thread, the build in `%s`", baseline),
                                        seconds = min(baseline_seconds)), speed[-1, ])
speed$mb_s <- damaged_mb / speed$seconds
one_line <- paste(decode_as(mojibake_documents(sentences)[c(TRUE, FALSE)], "WINDOWS-1252"), collapse = " ")
long_rows <- do.call(rbind, lapply(c(5e5, 2e6), function(n) {
  line <- paste(rep(one_line, ceiling(n / nchar(one_line, "bytes"))), collapse = " ")
  t <- best_of(function() fixMojibake(line), rounds = 2)
  data.frame(bytes = nchar(line, "bytes"), seconds = t, mb_s = nchar(line, "bytes") / 1e6 / t)
}))

# ---- cost on clean columns -------------------------------------------------
hires <- function() proc.time()[["elapsed"]]
time_pair <- function(x, rounds = 7) {
  fns <- list(validUTF8 = validUTF8, fixMojibake = fixMojibake)
  times <- matrix(NA_real_, rounds, 2, dimnames = list(NULL, names(fns)))
  reps <- max(1L, as.integer(2e6 / length(x)))
  for (r in seq_len(rounds)) {
    for (j in sample(2)) {
      start <- hires()
      for (k in seq_len(reps)) fns[[j]](x)
      times[r, j] <- (hires() - start) / reps
    }
  }
  apply(times, 2, median)
}
ascii_pool <- unique(c(fields_of(sentences$text[sentences$language %in% c("english", "dutch", "welsh")], step = 1L),
                       strsplit(paste(sentences$text[sentences$language == "english"], collapse = " "), " ")[[1]]))
ascii_pool <- ascii_pool[!grepl("[^ -~]", ascii_pool)]
utf8_pool <- unique(fields_of(sentences$text, step = 1L))
utf8_pool <- utf8_pool[grepl("[^ -~]", utf8_pool)]
script_pool <- function(languages) {
  pool <- unique(fields_of(sentences$text[sentences$language %in% languages], step = 1L))
  pool[grepl("[^ -~]", pool)]
}
pools <- list(
  "plain ASCII" = ascii_pool,
  "clean non-ASCII UTF-8, all languages" = utf8_pool,
  "clean Latin-script fields" = script_pool(c("french", "german", "czech", "polish", "vietnamese")),
  "clean Cyrillic fields" = script_pool(c("russian", "ukrainian", "bulgarian", "serbian", "kazakh")),
  "clean Greek fields" = script_pool("greek"),
  "clean CJK fields" = script_pool(c("chinese", "japanese", "korean"))
)
cost <- do.call(rbind, lapply(c(1e5, 1e6), function(n) {
  use <- if (n < 1e6) pools[1:2] else c(pools, "clean non-ASCII UTF-8, all distinct" = list(NULL))
  do.call(rbind, lapply(names(use), function(name) {
    x <- if (is.null(use[[name]])) {
      paste(sample(utf8_pool, n, replace = TRUE), seq_len(n))   # a million different strings
    } else {
      sample(use[[name]], n, replace = TRUE)
    }
    stopifnot(identical(fixMojibake(x), x))
    t <- time_pair(x)
    data.frame(column = name, values = format(n, big.mark = ",", scientific = FALSE),
               validUTF8_ms = 1000 * t[["validUTF8"]], fixMojibake_ms = 1000 * t[["fixMojibake"]])
  }))
}))
cost$ratio <- cost$fixMojibake_ms / cost$validUTF8_ms

model_bytes <- format(as.integer(sub(".*= ([0-9]+);.*", "\\1",
  grep("kDataSize =", readLines(file.path("src", "mojibake_model.cpp")), value = TRUE))), big.mark = ",")

# ---- report -----------------------------------------------------------------
md <- c("# fixMojibake(): repaired share, clean values changed, cost", "",
        "Written by `Rscript bench/mojibake.R` from the fixture texts (three sentences in",
        sprintf("each of %d languages, and %d clean look-alikes), made into each kind by",
                length(unique(sentences$language)), length(lookalikes)),
        "`tests/testthat/fixtures/mojibake-kinds.R`. *Repaired* means the result equals the",
        "text as written; *naive* is the repair the issue measured (re-encode the whole",
        "value to one of six charsets, keep it if valid UTF-8 and shorter).", "",
        "## By group", "",
        "| group | values | repaired | naive | misread |", "|---|---:|---:|---:|---:|")
for (g in unique(repair$group)) {
  r <- repair[repair$group == g, ]
  md <- c(md, sprintf("| %s | %d | %s | %s | %d |", g, sum(r$values),
                      pct(sum(r$repaired), sum(r$values)), pct(sum(r$naive), sum(r$values)),
                      sum(r$misread)))
}
md <- c(md, "", "## Held out", "",
        sprintf("The same kinds made from %d sentences in %d languages written after the rule was",
                nrow(holdout), length(unique(holdout$language))),
        "tuned on the ones above (`mojibake-holdout.tsv`), and their clean forms.", "",
        "| group | values | repaired | naive | misread |", "|---|---:|---:|---:|---:|")
for (g in unique(held_rows$group)) {
  r <- held_rows[held_rows$group == g, ]
  md <- c(md, sprintf("| %s | %d | %s | %s | %d |", g, sum(r$values),
                      pct(sum(r$repaired), sum(r$values)), pct(sum(r$naive), sum(r$values)),
                      sum(r$misread)))
}
md <- c(md, "", "| clean kind | values | changed |", "|---|---:|---:|",
        sprintf("| %s | %d | %d |", names(held_clean), lengths(held_clean), held_changed))
if (!is.null(real)) {
  md <- c(md, "", "## Real text: R's message translations", "",
          sprintf("%d distinct translated messages (%d non-ASCII) from %d `.mo` files of this R",
                  length(real$all), length(non_ascii), real$mo),
          sprintf("(%s), read with `msgunfmt`. Clean: %d of the messages and %d of %d",
                  paste0("`", real$languages, "`", collapse = ", "), real_clean[["messages"]],
                  real_clean[["fields"]], length(real_fields)),
          "20-character fields were changed. Through each charset: 3000 sampled non-ASCII",
          sprintf("messages and %d fields; *partly* counts values changed but not all the way to", length(sampled_fields)),
          "the text as written, *foreign* those whose result holds a character of neither.", "",
          "| through | whole | partly | fields | partly |", "|---|---:|---:|---:|---:|",
          sprintf("| %s | %s | %d | %s | %d |", real_rows$kind, real_rows$whole, real_rows$whole_wrong,
                  real_rows$fields, real_rows$fields_wrong),
          sprintf("| lossy WINDOWS-1252 | %s | %d partly, %d foreign, %d misread | | |",
                  pct(sum(lossy_out == sampled), length(sampled)),
                  sum(lossy_out != sampled & lossy_out != lossy_in),
                  foreign(lossy_out, lossy_in, sampled), misread(lossy_out, lossy_in, sampled)),
          "", "Messages that are themselves damaged (bytes shown as `<e9>`, C1 codes, U+FFFD) are left out.")
}
md <- c(md, "", "## By kind", "",
        "*Partly* counts values changed but not all the way to the text as written (for lossy",
        "lines: the runs whose lost byte is in doubt left as they are); *foreign* counts",
        "values whose result holds a character that is neither in the input nor in the text",
        "as written; *misread* those into which the repair put a wrong character (aligned",
        "with the text as written, one that differs there and is not the input's).", "",
        "| kind | values | repaired | naive | partly | foreign | misread |",
        "|---|---:|---:|---:|---:|---:|---:|",
        sprintf("| %s | %d | %s | %s | %d | %d | %d |", repair$kind, repair$values,
                pct(repair$repaired, repair$values), pct(repair$naive, repair$values),
                repair$changed_wrongly, repair$foreign, repair$misread),
        "", "## Lossy lines", "",
        "| lines | values | repaired |", "|---|---:|---:|",
        sprintf("| no byte lost (no-break space written as a space, or nothing) | %d | %s |",
                sum(!lost), pct(sum(lossy_fixed[!lost]), sum(!lost))),
        sprintf("| a byte lost, Latin-script language | %d | %s |",
                sum(lost & lossy_languages %in% latin),
                pct(sum(lossy_fixed[lost & lossy_languages %in% latin]), sum(lost & lossy_languages %in% latin))),
        sprintf("| a byte lost, other scripts | %d | %s |",
                sum(lost & !lossy_languages %in% latin),
                pct(sum(lossy_fixed[lost & !lossy_languages %in% latin]), sum(lost & !lossy_languages %in% latin))),
        "", "Where the possible values of a lost byte all give a letter that fits (Cyrillic с/э/я,",
        "Greek ρ/ύ, Hebrew א/ם, Devanagari, Thai, CJK, Hangul, Vietnamese tones), the letter",
        "model picks one only when it finds the run clearly likelier with it; the rest are",
        sprintf("left as they are. The model's table: %s bytes (`src/mojibake_model.cpp`, from", model_bytes),
        "`tools/make-mojibake-model.R`), from text written for it that holds none of the",
        "fixture or held-out sentences.",
        "", "## Clean text", "",
        "| kind | values | changed | returned as the same string | naive: changed |",
        "|---|---:|---:|---:|---:|",
        sprintf("| %s | %d | %d | %d | %d |", clean_rows$kind, clean_rows$values,
                clean_rows$changed, clean_rows$same_strings, clean_rows$naive_changed),
        "", "## Clean look-alikes by kind", "",
        "Clean text that holds what mojibake holds, made from the fixture sentences and",
        "`mojibake-lookalike-kinds.tsv` by `mojibake_lookalike_kinds()`.", "",
        "| kind | values | changed | naive: changed |", "|---|---:|---:|---:|",
        sprintf("| %s | %d | %d | %d |", lookalike_rows$kind, lookalike_rows$values,
                lookalike_rows$changed, lookalike_rows$naive_changed),
        "", "## Letters beyond the Basic Multilingual Plane, lone symbols", "",
        "Each fixture sentence with a Gothic, Old Italic or Deseret word in it, and with",
        "a lone symbol before it (the only one of its line), through each charset.", "",
        "| kind | values | repaired |", "|---|---:|---:|",
        sprintf("| %s | %d | %s |", extra_rows$kind, extra_rows$values, extra_rows$repaired),
        "", sprintf("Their clean forms: %d of %d changed.", extra_clean, 2L * nrow(sentences)),
        "", "## Speed on damaged documents", "",
        sprintf("%.1f MB of documents through each charset of the pure kinds (%d values), best of",
                damaged_mb, length(damaged)),
        "three; each copy of a document is numbered, so that no value repeats another and",
        "each is repaired (not answered from the answer table). A re-encode of the same",
        "values with `iconv()` is what one charset costs. The one-thread rounds and the",
        "re-encode run in a fresh R process each, as in a user's session.",
        if (nzchar(baseline)) c("The other build's rounds alternate with this one's.") else character(),
        "",
        "| call | seconds | MB/s |", "|---|---:|---:|",
        sprintf("| %s | %.2f | %.1f |", speed$what, speed$seconds, speed$mb_s),
        "", sprintf("fixMojibake() on one thread takes %.1f times the re-encode.",
                    speed$seconds[1] / speed$seconds[speed$what == "iconv() to WINDOWS-1252"]),
        "", "One line of WINDOWS-1252 mojibake (documents of every language joined by spaces):",
        "", "| bytes | seconds | MB/s |", "|---:|---:|---:|",
        sprintf("| %s | %.2f | %.1f |", format(long_rows$bytes, big.mark = ","), long_rows$seconds,
                long_rows$mb_s),
        "", "## Cost on clean columns", "",
        sprintf("Median of 7 interleaved timings, each over at least 2e6 values; R %s, %s.",
                paste(R.version$major, R.version$minor, sep = "."), R.version$platform),
        "ASCII: words and 20-character fields of English, Dutch and Welsh sentences;",
        "non-ASCII: 20-character fields (that hold a non-ASCII character) of all the",
        "sentences, or of the languages of one script; the values are drawn from a few",
        "thousand distinct strings (after the first batch of 8192 values, fixMojibake()",
        "answers a repeat from its answer table), except in the *all distinct* row (a",
        "number appended), where every value is scanned.", "",
        "| column | values | validUTF8() ms | fixMojibake() ms | ratio |", "|---|---:|---:|---:|---:|",
        sprintf("| %s | %s | %.1f | %.1f | %.2f |", cost$column, cost$values,
                cost$validUTF8_ms, cost$fixMojibake_ms, cost$ratio))
writeLines(md, "bench/mojibake.md")
cat(md, sep = "\n")
