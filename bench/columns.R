# Measures the judgement of a column as a whole (toUTF8(x), pooled by
# default, and detectSharedEncoding()) against value by value
# (pool = FALSE), on fields of three lengths cut from the package's texts,
# and what pooling costs.
#
#   Rscript bench/columns.R            # from the package root
#   LORVANE_BENCH_QUICK=1 Rscript bench/columns.R   # fewer columns and rounds
#   LORVANE_BENCH_FIELDS_ONLY=1 ...                  # no long values, no cost
#
# Sets of texts: "tuned", the texts of tools/column-texts.R, on which
# the judgement's rules were set, and "held out", the paragraphs of
# tools/make-mojibake-model-text.R, written on other subjects, on which
# nothing was tuned; and, where /usr/share/locale holds them, two halves of
# the system's translated messages (catalogue_sets() below). Each source is one language in one charset; a field is
# kept only if converting its bytes from its charset gives back the text it
# was cut from. Columns: single-source (3 to 100 fields of one source),
# mixed (10 or 20 fields of each of 2, 3 or 5 sources of different
# charsets) and 95/5 (95 fields of one source, 5 of another). Writes
# bench/columns.md; exits non-zero if a target is missed.

suppressPackageStartupMessages({
  library(Lorvane)
  library(bench)
})
quick <- nzchar(Sys.getenv("LORVANE_BENCH_QUICK"))
out_dir <- "bench"
source(file.path("tools", "column-texts.R"), encoding = "UTF-8")
source(file.path("tools", "make-mojibake-model-text.R"), encoding = "UTF-8")

# language, charset; the held-out set adds languages the tuned set lacks.
sources_of <- function(text) read.csv(strip.white = TRUE, stringsAsFactors = FALSE, text = text)
tuned_sources <- sources_of("
language,charset
french,WINDOWS-1252
german,ISO-8859-15
spanish,ISO-8859-1
danish,ISO-8859-1
polish,WINDOWS-1250
polish,ISO-8859-2
czech,IBM852
hungarian,ISO-8859-2
hungarian,MAC-CENTRALEUROPE
romanian,ISO-8859-16
esperanto,ISO-8859-3
lithuanian,ISO-8859-13
latvian,WINDOWS-1257
vietnamese,WINDOWS-1258
vietnamese,VISCII
russian,WINDOWS-1251
russian,KOI8-R
russian,IBM866
russian,MAC-CYRILLIC
russian,ISO-8859-5
bulgarian,IBM855
ukrainian,WINDOWS-1251
greek,ISO-8859-7
greek,WINDOWS-1253
hebrew,ISO-8859-8
hebrew,WINDOWS-1255
turkish,ISO-8859-9
arabic,WINDOWS-1256
arabic,ISO-8859-6
thai,TIS-620
japanese,SHIFT_JIS
japanese,EUC-JP
japanese,ISO-2022-JP
chinese_simplified,GB18030
chinese_traditional,BIG5
chinese_traditional,EUC-TW
korean,UHC
korean,EUC-KR
")
held_sources <- sources_of("
language,charset
french,ISO-8859-1
portuguese,WINDOWS-1252
catalan,ISO-8859-15
italian,ISO-8859-1
icelandic,WINDOWS-1252
german,WINDOWS-1252
swedish,ISO-8859-1
finnish,ISO-8859-15
czech,WINDOWS-1250
slovak,ISO-8859-2
croatian,WINDOWS-1250
slovenian,ISO-8859-2
polish,IBM852
hungarian,WINDOWS-1250
esperanto,ISO-8859-3
latvian,ISO-8859-13
lithuanian,WINDOWS-1257
estonian,ISO-8859-15
vietnamese,WINDOWS-1258
russian,KOI8-R
russian,IBM866
ukrainian,WINDOWS-1251
belarusian,WINDOWS-1251
bulgarian,ISO-8859-5
bulgarian,MAC-CYRILLIC
serbian,IBM855
macedonian,WINDOWS-1251
greek,WINDOWS-1253
hebrew,WINDOWS-1255
arabic,WINDOWS-1256
persian,WINDOWS-1256
thai,TIS-620
japanese,SHIFT_JIS
japanese,EUC-JP
chinese,GB18030
chinese_traditional,BIG5
korean,UHC
korean,EUC-KR
")
model_texts <- lapply(model_text, paste, collapse = "\n")
sets <- list(tuned = list(sources = tuned_sources, texts = column_texts),
             `held out` = list(sources = held_sources, texts = model_texts))

# Real text the package's texts are not: the translated messages of the
# system's catalogues (/usr/share/locale, read with msgunfmt; R's own left
# out). Catalogues whose file name sorts in the first half of all the names
# are "system catalogues, tuned" (the rule that keeps a column one charset
# was set on them), the rest "system catalogues, held out". About 6000
# characters of messages per language and half; skipped without them.
catalogue_codes <- c(french = "fr", german = "de", spanish = "es", danish = "da", polish = "pl",
  czech = "cs", hungarian = "hu", romanian = "ro", esperanto = "eo", lithuanian = "lt",
  latvian = "lv", vietnamese = "vi", russian = "ru", bulgarian = "bg", ukrainian = "uk",
  greek = "el", hebrew = "he", turkish = "tr", arabic = "ar", thai = "th", japanese = "ja",
  chinese_simplified = "zh_CN", chinese = "zh_CN", chinese_traditional = "zh_TW", korean = "ko",
  portuguese = "pt", catalan = "ca", italian = "it", icelandic = "is", swedish = "sv",
  finnish = "fi", slovak = "sk", croatian = "hr", slovenian = "sl", estonian = "et",
  belarusian = "be", serbian = "sr", macedonian = "mk", persian = "fa")
catalogue_messages <- function(mo) {
  po <- suppressWarnings(system2("msgunfmt", shQuote(mo), stdout = TRUE, stderr = FALSE))
  Encoding(po) <- "UTF-8"
  po <- po[validUTF8(po)]
  # A message is its msgstr line and the string lines that follow it.
  starts <- grepl("^msgstr", po)
  cont <- grepl('^"', po)
  id <- cumsum(starts | !cont)
  keep <- ave(starts, id, FUN = function(v) v[1]) & (starts | cont)
  msgs <- tapply(sub('^(msgstr(\\[[0-9]\\])? )?"(.*)"$', "\\3", po[keep]), id[keep], paste, collapse = "")
  s <- gsub("\\\\[nt]", " ", msgs); s <- gsub('\\\\"', '"', s)
  s <- gsub("%[0-9]*\\$?[-+ #0-9.]*[a-zA-Z]", "", s)
  s <- gsub("<[^>]*>", "", s); s <- gsub("[_&]", "", s)
  s <- gsub("\\s+", " ", trimws(s))
  s[nchar(s) >= 3 & grepl("[^\x01-\x7f]", s, useBytes = TRUE)]
}
catalogue_sets <- function(chars = 6000) {
  dirs <- file.path("/usr/share/locale", catalogue_codes, "LC_MESSAGES")
  if (!nzchar(Sys.which("msgunfmt")) || !all(dir.exists(dirs))) return(list())
  mos <- lapply(dirs, list.files, pattern = "\\.mo$", full.names = TRUE)
  mos <- lapply(mos, function(m) m[!grepl("^R(-[a-z]+)?\\.mo$", basename(m))])
  names_all <- sort(unique(basename(unlist(mos))))
  middle <- names_all[ceiling(length(names_all) / 2)]
  text_of <- function(m) {
    s <- character()
    # Catalogues in a random order until three times the text is at hand.
    for (f in m[sample.int(length(m))]) {
      s <- unique(c(s, catalogue_messages(f)))
      if (sum(nchar(s)) >= 3 * chars) break
    }
    s <- sample(s)
    paste(s[cumsum(nchar(s) + 1) <= chars], collapse = " ")
  }
  set.seed(7)
  sources <- unique(rbind(tuned_sources, held_sources))
  out <- list()
  for (half in c("tuned", "held out")) {
    texts <- setNames(lapply(mos, function(m) text_of(m[(basename(m) <= middle) == (half == "tuned")])),
                      names(catalogue_codes))
    texts <- texts[nchar(unlist(texts)) >= 500]
    out[[paste("system catalogues,", half)]] <-
      list(sources = sources[sources$language %in% names(texts), ], texts = texts)
  }
  out
}
sets <- c(sets, catalogue_sets())
lengths_of <- list("3-8" = 3:8, "8-24" = 8:24, "24-64" = 24:64)

# Consecutive pieces of the text of the given lengths (in characters),
# trimmed; a piece trimming leaves shorter than the least length is dropped.
cut_fields <- function(text, lens) {
  chars <- strsplit(gsub("\\s+", " ", text), "")[[1]]
  fields <- character()
  start <- sample.int(6L, 1L)
  while (start + min(lens) - 1L <= length(chars)) {
    len <- if (length(lens) > 1) sample(lens, 1L) else lens
    piece <- trimws(paste(chars[start:min(length(chars), start + len - 1L)], collapse = ""))
    if (nchar(piece) >= min(lens)) fields <- c(fields, piece)
    start <- start + len
  }
  unique(fields)
}

# The fields of every source at one length: value (bytes), truth, source.
make_fields <- function(set, lens) {
  do.call(rbind, lapply(seq_len(nrow(set$sources)), function(i) {
    cs <- set$sources$charset[i]
    truth <- cut_fields(set$texts[[set$sources$language[i]]], lens)
    value <- iconv(truth, "UTF-8", cs)
    ok <- !is.na(value)
    back <- rep(NA_character_, length(value))
    back[ok] <- suppressWarnings(toUTF8(value[ok], from = cs))
    ok <- ok & !is.na(back) & back == truth
    # Fields of plain ASCII say nothing of a charset.
    ok <- ok & !grepl("^[\x01-\x7f]*$", value, useBytes = TRUE)
    if (!any(ok)) return(NULL)
    data.frame(source = paste(set$sources$language[i], cs, sep = "/"), charset = cs,
               value = value[ok], truth = enc2utf8(truth[ok]), stringsAsFactors = FALSE)
  }))
}

# Columns as vectors of row numbers of the fields.
make_columns <- function(fields) {
  by_source <- split(seq_len(nrow(fields)), fields$source)
  srcs <- names(by_source)
  cs_of <- fields$charset[match(srcs, fields$source)]
  take <- function(s, n) {
    at <- by_source[[s]]
    at[sample.int(length(at), min(n, length(at)))]
  }
  reps <- if (quick) 2L else 4L
  single <- unlist(lapply(srcs, function(s) lapply(seq_len(reps), function(k)
    take(s, sample(c(3, 5, 10, 20, 50, 100), 1)))), recursive = FALSE)
  pick <- function(k) {
    repeat {
      p <- sample(srcs, k)
      if (!anyDuplicated(cs_of[match(p, srcs)])) return(p)
    }
  }
  n_mixed <- if (quick) 30L else 60L
  mixed <- unlist(lapply(c(2L, 3L, 5L), function(k) lapply(seq_len(n_mixed), function(i) {
    each <- sample(c(10L, 20L), 1)
    unlist(lapply(pick(k), take, n = each))
  })), recursive = FALSE)
  mixes <- rep(c(2L, 3L, 5L), each = n_mixed)
  minority <- lapply(seq_len(if (quick) 30L else 60L), function(i) {
    p <- pick(2L)
    c(take(p[1], 95L), take(p[2], 5L))
  })
  list(single = single, mixed = mixed, mixes = mixes, minority = minority)
}

right <- function(got, truth) !is.na(got) & got == truth
pooled <- function(x) suppressWarnings(toUTF8(x))
each <- function(x) suppressWarnings(toUTF8(x, pool = FALSE))
# Whether converting every value from the one name gives every intended text.
converts_all <- function(x, truth, name) {
  if (is.na(name)) return(FALSE)
  got <- if (name %in% c("ASCII", "UTF-8")) x else suppressWarnings(toUTF8(x, from = name))
  all(right(got, truth))
}
judge_columns <- function(fields, cols) {
  do.call(rbind, lapply(cols, function(i) {
    x <- fields$value[i]
    truth <- fields$truth[i]
    name <- detectSharedEncoding(x)
    data.frame(n = length(x), each = sum(right(each(x), truth)),
               pool = sum(right(pooled(x), truth)), named = !is.na(name),
               name_right = converts_all(x, truth, name),
               one = any(vapply(unique(fields$charset[i]), function(cs)
                 converts_all(x, truth, cs), NA)))
  }))
}

pct <- function(v) sprintf("%.1f%%", 100 * v)
set.seed(20261225)
rows <- list()
all_fields <- list()
for (set_name in names(sets)) for (len in names(lengths_of)) {
  fields <- make_fields(sets[[set_name]], lengths_of[[len]])
  Encoding(fields$value) <- "bytes"
  # The cost is measured on the package's texts only, the same with or
  # without the system's catalogues.
  if (set_name %in% c("tuned", "held out")) all_fields[[length(all_fields) + 1L]] <- fields
  cols <- make_columns(fields)
  S <- judge_columns(fields, cols$single)
  M <- judge_columns(fields, cols$mixed)
  N <- judge_columns(fields, cols$minority)
  # Every field of the set and length in one column: many sources.
  W <- judge_columns(fields, list(seq_len(nrow(fields))))
  truly <- !M$one
  rows[[length(rows) + 1L]] <- data.frame(
    set = set_name, length = len, fields = nrow(fields),
    sources = length(unique(fields$source)),
    single_each = sum(S$each) / sum(S$n), single_fields = sum(S$pool) / sum(S$n),
    single_columns = mean(S$pool == S$n), named_right = mean(S$name_right),
    mixed_na = mean(!M$named[truly]), mixed_named_wrong = mean(M$named & !M$name_right),
    mixed_each = sum(M$each) / sum(M$n), mixed_fields = sum(M$pool) / sum(M$n),
    mixed5_fields = sum(M$pool[cols$mixes == 5]) / sum(M$n[cols$mixes == 5]),
    minority_fields = sum(N$pool) / sum(N$n), minority_each = sum(N$each) / sum(N$n),
    n_single = nrow(S), n_mixed = nrow(M), n_minority = nrow(N),
    many_sources = length(unique(fields$source)), many_each = W$each / W$n, many_fields = W$pool / W$n,
    many_named = W$named)
  cat(set_name, len, "done\n")
}
R <- do.call(rbind, rows)
if (nzchar(Sys.getenv("LORVANE_BENCH_FIELDS_ONLY"))) {
  print(R[, c(1:17, 19:22)], digits = 3)
  quit(status = 0)
}
fields_md <- c(
  paste("| texts | field length | fields | single-source fields right (pool = FALSE) |",
        "single-source fields right | columns wholly right | shared charset named right |",
        "NA on mixed | named wrong on mixed | mixed fields right (pool = FALSE) |",
        "mixed fields right | 5-source mixes' fields right | 95/5 fields right (pool = FALSE) | 95/5 fields right |"),
  paste0("|---|---", strrep("|---:", 13), "|"),
  sprintf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |",
          R$set, R$length, format(R$fields, big.mark = ","), pct(R$single_each),
          pct(R$single_fields), pct(R$single_columns), pct(R$named_right), pct(R$mixed_na),
          pct(R$mixed_named_wrong), pct(R$mixed_each), pct(R$mixed_fields),
          pct(R$mixed5_fields), pct(R$minority_each), pct(R$minority_fields)))

# ---- long values: paragraphs and whole texts, one per element ---------------
fx <- readRDS(file.path("tests", "testthat", "fixtures", "columns.rds"))
par <- fx$paragraphs
docs <- do.call(rbind, lapply(split(par, par$source), function(d) data.frame(
  source = d$source[1], value = paste(d$value, collapse = "\n"),
  truth = paste(d$truth, collapse = "\n"))))
long_rows <- character()
worse <- 0
for (nm in c("paragraphs", "whole texts")) {
  d <- if (nm == "paragraphs") par else docs
  for (layout in c("all sources in one column", "one column per source")) {
    groups <- if (layout == "one column per source") split(seq_len(nrow(d)), d$source) else
      list(seq_len(nrow(d)))
    a <- b <- lost <- 0
    for (i in groups) {
      ai <- right(each(d$value[i]), d$truth[i])
      bi <- right(pooled(d$value[i]), d$truth[i])
      a <- a + sum(ai); b <- b + sum(bi); lost <- lost + sum(ai & !bi)
    }
    worse <- worse + max(0, a - b)
    long_rows <- c(long_rows, sprintf("| %s | %s | %d | %d | %d | %d |", nm, layout,
                                      nrow(d), a, b, lost))
  }
}
long_md <- c("| values | column | count | right, pool = FALSE | right, pool = TRUE | right made wrong |",
             "|---|---|---:|---:|---:|---:|", long_rows)

many_md <- c("| texts | field length | sources | fields | fields right (pool = FALSE) | fields right | named |",
             "|---|---|---:|---:|---:|---:|---|",
             sprintf("| %s | %s | %d | %s | %s | %s | %s |", R$set, R$length, R$many_sources,
                     format(R$fields, big.mark = ","), pct(R$many_each), pct(R$many_fields),
                     ifelse(R$many_named, "yes", "no")))

# ---- cost, on one thread --------------------------------------------------------
set.seed(20261222)
source(file.path(out_dir, "common.R"))
mixed_all <- unique(unlist(lapply(all_fields, `[[`, "value")))
Encoding(mixed_all) <- "bytes"
workloads <- list(
  "sentences (10,000 distinct, one vector)" = distinct(if (quick) 3000 else 10000,
                                                       function() random_text(120)),
  "column, 1% distinct" = sample(distinct(1000, function() random_text(120)), 1e5, replace = TRUE),
  "one column of every field of every source and length" = mixed_all)
names(workloads)[3] <- sprintf("one column of the %s fields of all %d sources and lengths",
                               format(length(mixed_all), big.mark = ","),
                               length(unique(unlist(lapply(all_fields, `[[`, "source")))))
contenders <- list("pool = FALSE" = each, "pool = TRUE" = pooled)
rounds <- if (quick) 3L else 7L
cost_rows <- list()
for (name in names(workloads)) {
  x <- workloads[[name]]
  per_call <- time_interleaved(contenders, x, 1)
  reps <- pmax(1, ceiling(0.3 / per_call))
  repeated <- lapply(seq_along(contenders), function(k) {
    function(x) for (i in seq_len(reps[[k]])) contenders[[k]](x)
  })
  medians <- setNames(time_interleaved(repeated, x, rounds) / reps, names(contenders))
  for (contender in names(contenders)) {
    cost_rows[[length(cost_rows) + 1]] <- data.frame(
      workload = name, elements = length(x), contender = contender,
      us_per_element = medians[[contender]] / length(x) * 1e6,
      ratio = medians[[contender]] / medians[["pool = FALSE"]])
  }
}
cost <- do.call(rbind, cost_rows)
cost_md <- c("| workload | elements | contender | us/element | x pool = FALSE |",
             "|---|---:|---|---:|---:|",
             sprintf("| %s | %s | %s | %.2f | %.3f |", cost$workload,
                     format(cost$elements, big.mark = ","), cost$contender,
                     cost$us_per_element, cost$ratio))

# ---- targets (on the held-out texts) ------------------------------------------
H <- R[R$set == "held out", ]
at <- function(len, col) H[[col]][H$length == len]
ratio_of <- function(k) cost$ratio[cost$workload == names(workloads)[k] & cost$contender == "pool = TRUE"]
targets <- data.frame(
  target = c(sprintf("%s: single-source fields right >= %s", c("8-24", "24-64", "3-8"), c("99.5%", "99.5%", "98%")),
             sprintf("%s: columns wholly right >= %s", c("8-24", "24-64", "3-8"), c("97%", "97%", "85%")),
             sprintf("%s: shared charset named right >= %s", c("8-24", "24-64", "3-8"), c("97%", "97%", "85%")),
             sprintf("%s: mixed fields right >= %s", c("8-24", "24-64", "3-8"), c("93%", "93%", "80%")),
             sprintf("%s: 95/5 fields right >= 98%%", c("8-24", "24-64")),
             sprintf("%s: named wrong on mixed <= 2%%", c("3-8", "8-24", "24-64")),
             "paragraphs and whole texts right with pool = TRUE: no fewer than pool = FALSE",
             sprintf("pool = TRUE <= 1.5 x pool = FALSE: %s", names(workloads))),
  measured = c(at("8-24", "single_fields"), at("24-64", "single_fields"), at("3-8", "single_fields"),
               at("8-24", "single_columns"), at("24-64", "single_columns"), at("3-8", "single_columns"),
               at("8-24", "named_right"), at("24-64", "named_right"), at("3-8", "named_right"),
               at("8-24", "mixed_fields"), at("24-64", "mixed_fields"), at("3-8", "mixed_fields"),
               at("8-24", "minority_fields"), at("24-64", "minority_fields"),
               at("3-8", "mixed_named_wrong"), at("8-24", "mixed_named_wrong"), at("24-64", "mixed_named_wrong"),
               worse, ratio_of(1), ratio_of(2), ratio_of(3)),
  limit = c(0.995, 0.995, 0.98, 0.97, 0.97, 0.85, 0.97, 0.97, 0.85, 0.93, 0.93, 0.80,
            0.98, 0.98, 0.02, 0.02, 0.02, 0, 1.5, 1.5, 1.5),
  at_least = c(rep(TRUE, 14), rep(FALSE, 7)))
targets$met <- ifelse(targets$at_least, targets$measured >= targets$limit - 1e-9,
                      targets$measured <= targets$limit + 1e-9)
show <- function(v, i) if (i <= 17) pct(v) else if (i == 18) sprintf("%d fewer", as.integer(v)) else sprintf("%.2f", v)
targets_md <- c("| target | measured | met |", "|---|---:|---|",
                vapply(seq_len(nrow(targets)), function(i) sprintf(
                  "| %s | %s | %s |", targets$target[i], show(targets$measured[i], i),
                  if (targets$met[i]) "yes" else "**no**"), ""))

cpu <- sub(".*: ", "", grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[1])
machine <- sprintf("%s; %s; uchardet %s; %s", cpu, R.version.string,
                   system2("pkg-config", c("--modversion", "uchardet"), stdout = TRUE),
                   format(Sys.Date()))
counts <- sprintf("%s: %d single-source, %d mixed (a third each of 2, 3 and 5 sources), %d 95/5 columns per length",
                  R$set[R$length == "8-24"], R$n_single[R$length == "8-24"],
                  R$n_mixed[R$length == "8-24"], R$n_minority[R$length == "8-24"])
report <- c(
  "# One charset per column: measured", "",
  paste0("Written by `Rscript bench/columns.R`", if (quick) " (LORVANE_BENCH_QUICK)", ". Machine: ", machine, "."), "",
  paste("Fields of 3-8, 8-24 and 24-64 characters cut from two sets of the package's texts:",
        "\"tuned\" (tools/column-texts.R; the judgement's rules were set on these) and",
        "\"held out\" (tools/make-mojibake-model-text.R, other subjects and more languages;",
        "nothing was set on them); and, where the system has them, the translated messages of",
        "/usr/share/locale's catalogues, split by catalogue name into a half the rule that keeps",
        "a column one charset was set on (\"system catalogues, tuned\") and a half held out.",
        "The targets are read on the package's held-out set.",
        paste0(counts, collapse = "; "), ".",
        "\"Named right\": detectSharedEncoding() gives a name that converts every field right.",
        "\"NA on mixed\": among mixed columns that no one charset converts right.",
        "\"Named wrong on mixed\": among all mixed columns, a name that does not convert every field right."), "",
  "## Fields and columns", "", fields_md, "",
  "## All fields of a set and length in one column", "",
  paste("A column of many sources: its values are read as they are alone (pool = FALSE)."), "",
  many_md, "",
  "## Long values, one per element (tests/testthat/fixtures/columns.rds)", "", long_md, "",
  "## Cost, one thread", "",
  paste("10,000 distinct sentences of about 120 bytes (bench/common.R), 100,000 drawn",
        "from 1,000, and one column of every field above. Medians of", rounds, "interleaved rounds."), "",
  cost_md, "", "## Targets", "", targets_md)
writeLines(report, file.path(out_dir, if (quick) "columns-quick.md" else "columns.md"))
cat(report, sep = "\n")
if (!all(targets$met)) {
  cat("\nTargets missed:", sum(!targets$met), "\n")
  quit(status = 1)
}
cat("\nAll targets met.\n")
