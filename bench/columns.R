# Measures the judgement of a column as a whole (toUTF8(x, pool = TRUE) and
# detectSharedEncoding()) against value by value (pool = FALSE) on the
# column fixtures, and what pooling costs on the benchmark's workloads.
#
#   Rscript bench/columns.R [shared_prototype.R]   # from the package root
#
# Needs the installed Lorvane and the bench package, and the fixtures made
# by tools/make-column-fixtures.R (tests/testthat/fixtures/columns.rds).
# Given the R prototype the algorithm was ported from, it also runs that on
# the same columns and reports both. Writes bench/columns.md and exits
# non-zero if a target is missed.

suppressPackageStartupMessages({
  library(Lorvane)
  library(bench)
})
out_dir <- "bench"
args <- commandArgs(TRUE)
prototype <- if (length(args)) args[1] else NULL
fx <- readRDS(file.path("tests", "testthat", "fixtures", "columns.rds"))
fields <- fx$fields

right <- function(got, truth) !is.na(got) & got == truth
pooled <- function(x) suppressWarnings(toUTF8(x))
each <- function(x) suppressWarnings(toUTF8(x, pool = FALSE))
# Whether converting every value from one name gives every intended text.
converts_all <- function(x, truth, name) {
  if (is.na(name)) return(FALSE)
  got <- if (name %in% c("ASCII", "UTF-8")) x else
    suppressWarnings(toUTF8(x, from = name))
  all(right(got, truth))
}

if (!is.null(prototype)) {
  source(prototype)
  # The prototype's conversion: each value from the charset it chose.
  proto_convert <- function(x) {
    r <- shared_encoding(x)
    cs <- unname(r$value_charset[x])
    out <- x
    for (c in setdiff(unique(cs), c("ASCII", "UTF-8"))) {
      at <- cs == c
      out[at] <- suppressWarnings(toUTF8(x[at], from = c))
    }
    out[cs == "UTF-8"] <- enc2utf8(out[cs == "UTF-8"])
    list(text = out, name = r$charset)
  }
}

judge_columns <- function(cols) {
  do.call(rbind, lapply(cols, function(col) {
    x <- fields$value[col$ids]
    truth <- fields$truth[col$ids]
    name <- detectSharedEncoding(x)
    row <- data.frame(n = length(x), each = sum(right(each(x), truth)),
                      pool = sum(right(pooled(x), truth)), name = name,
                      name_right = converts_all(x, truth, name))
    if (!is.null(prototype)) {
      p <- proto_convert(x)
      row$proto = sum(right(p$text, truth))
      row$proto_name <- p$name
      row$proto_name_right <- converts_all(x, truth, p$name)
    }
    row
  }))
}
S <- judge_columns(fx$single)
M <- judge_columns(fx$mixed)
N <- judge_columns(fx$minority)

pct <- function(v) sprintf("%.1f%%", 100 * v)
has_proto <- !is.null(prototype)
field_rows <- function(label, D) {
  routes <- c(each = "pool = FALSE", pool = "pool = TRUE",
              proto = if (has_proto) "R prototype")
  sprintf("| %s (%d columns, %s fields) | %s | %s | %s |", label, nrow(D),
          format(sum(D$n), big.mark = ","), routes,
          vapply(names(routes), function(r) pct(sum(D[[r]]) / sum(D$n)), ""),
          vapply(names(routes), function(r) pct(mean(D[[r]] == D$n)), ""))
}
fields_md <- c(
  "| columns | route | fields right | columns entirely right |",
  "|---|---|---:|---:|",
  field_rows("single-source", S), field_rows("mixed", M),
  field_rows("one big source + 10 fields of another", N))

# detectSharedEncoding(): right names and NA.
name_share <- function(D, what, proto = FALSE) {
  name <- if (proto) D$proto_name else D$name
  ok <- if (proto) D$proto_name_right else D$name_right
  switch(what, right = mean(ok), na = mean(is.na(name)),
         na_or_right = mean(is.na(name) | ok))
}
truly <- is.na(vapply(fx$mixed, function(col) {
  if (is.null(col$one_charset)) NA_character_ else col$one_charset
}, ""))
name_rows <- list(
  list("single-source", S, "right", "a name that converts every field right"),
  list("mixed", M, "na", "NA"),
  list("mixed", M, "na_or_right", "NA, or a name that converts every field right"),
  list("mixed that no one charset converts right", M[truly, ], "na", "NA"),
  list("one big source + 10 fields of another", N, "na", "NA"))
names_md <- c(
  paste0("| columns | count | result | share", if (has_proto) " | R prototype", " |"),
  paste0("|---|---:|---|---:", if (has_proto) "|---:", "|"),
  vapply(name_rows, function(r) {
    paste0(sprintf("| %s | %d | %s | %s", r[[1]], nrow(r[[2]]), r[[4]],
                   pct(name_share(r[[2]], r[[3]]))),
           if (has_proto) paste0(" | ", pct(name_share(r[[2]], r[[3]], TRUE))), " |")
  }, ""))
agreement <- NULL
if (has_proto) {
  all_cols <- rbind(S, M, N)
  agreement <- sprintf(paste(
    "Port and prototype on the same %d columns: the same column name for %d,",
    "the same number of fields right for %d."),
    nrow(all_cols), sum(identical_names <- (is.na(all_cols$name) & is.na(all_cols$proto_name)) |
                          (!is.na(all_cols$name) & !is.na(all_cols$proto_name) &
                             all_cols$name == all_cols$proto_name)),
    sum(all_cols$pool == all_cols$proto))
  differ <- all_cols$pool != all_cols$proto
  agreement <- paste(agreement, sprintf(paste(
    "Where the fields right differ (%d columns, the port's leftover test; see",
    "src/shared_charset.cpp), the port has %d of their %d fields right and the",
    "prototype %d."), sum(differ), sum(all_cols$pool[differ]), sum(all_cols$n[differ]),
    sum(all_cols$proto[differ])))
}

# Long values: paragraphs and whole texts, one per element.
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

# Sentences of the texts: one column per source, and small columns of a few
# sentences each from another source (a comment column filled from several
# systems), which have too few values for any group.
sentences_of <- do.call(rbind, lapply(seq_len(nrow(par)), function(i) {
  t <- strsplit(par$truth[i], "(?<=[.!?\u3002])\\s*", perl = TRUE)[[1]]
  t <- trimws(t[nzchar(trimws(t))])
  cs <- fx$sources$charset[fx$sources$source == par$source[i]]
  v <- if (cs == "HZ-GB-2312") rep(NA_character_, length(t)) else
    vapply(t, function(u) iconv(u, "UTF-8", cs), "", USE.NAMES = FALSE)
  data.frame(source = rep(par$source[i], length(t)), charset = rep(cs, length(t)),
             value = v, truth = t)
}))
sentences_of <- sentences_of[!is.na(sentences_of$value) & !duplicated(sentences_of$value), ]
Encoding(sentences_of$value) <- "bytes"
set.seed(20240612)
few <- lapply(1:200, function(k) {
  size <- sample(3:6, 1)
  charsets <- sample(unique(sentences_of$charset), size)
  vapply(charsets, function(cs) {
    at <- which(sentences_of$charset == cs)
    at[sample.int(length(at), 1)]
  }, 1L)
})
sentence_sets <- list("one column per source" = split(seq_len(nrow(sentences_of)), sentences_of$source),
                      "3 to 6 sentences, each of another charset (200 columns)" = few)
sentence_rows <- character()
for (nm in names(sentence_sets)) {
  a <- b <- lost <- 0
  for (i in sentence_sets[[nm]]) {
    ai <- right(each(sentences_of$value[i]), sentences_of$truth[i])
    bi <- right(pooled(sentences_of$value[i]), sentences_of$truth[i])
    a <- a + sum(ai); b <- b + sum(bi); lost <- lost + sum(ai & !bi)
  }
  sentence_rows <- c(sentence_rows, sprintf("| sentences | %s | %d | %d | %d | %d |", nm,
                                            length(unlist(sentence_sets[[nm]])), a, b, lost))
}
long_md <- c(long_md, sentence_rows)

# ---- cost: the benchmark's workloads, timed interleaved in this process ----
set.seed(20261222)
source(file.path(out_dir, "common.R"))
sentences <- distinct(10000, function() random_text(120))
sentences_pool <- distinct(1000, function() random_text(120))
column <- sample(sentences_pool, 1e5, replace = TRUE)
workloads <- list("sentences (10,000 distinct, one vector)" = sentences,
                  "column, 1% distinct" = column,
                  "short non-ASCII (20,000 distinct, one vector)" =
                    distinct(20000, function() random_text(16)))
contenders <- list("pool = FALSE" = each, "pool = TRUE" = pooled)
cost_rows <- list()
for (name in names(workloads)) {
  x <- workloads[[name]]
  per_call <- time_interleaved(contenders, x, 1)
  reps <- pmax(1, ceiling(0.3 / per_call))
  repeated <- lapply(seq_along(contenders), function(k) {
    function(x) for (i in seq_len(reps[[k]])) contenders[[k]](x)
  })
  medians <- setNames(time_interleaved(repeated, x, 7) / reps, names(contenders))
  for (contender in names(contenders)) {
    cost_rows[[length(cost_rows) + 1]] <- data.frame(
      workload = name, elements = length(x), contender = contender,
      us_per_element = medians[[contender]] / length(x) * 1e6,
      ratio = medians[[contender]] / medians[["pool = FALSE"]],
      valid_utf8 = mean(!is.na(got <- contenders[[contender]](x)) & validUTF8(got)))
  }
}
cost <- do.call(rbind, cost_rows)
cost_md <- c("| workload | elements | contender | us/element | x pool = FALSE | valid UTF-8 out |",
             "|---|---:|---|---:|---:|---:|",
             sprintf("| %s | %s | %s | %.2f | %.3f | %.3f |", cost$workload,
                     format(cost$elements, big.mark = ","), cost$contender,
                     cost$us_per_element, cost$ratio, cost$valid_utf8))

# ---- targets -------------------------------------------------------------------
ratio_of <- function(w) cost$ratio[cost$workload == w & cost$contender == "pool = TRUE"]
targets <- data.frame(
  target = c("single-source fields right, pool = TRUE >= 98%",
             "mixed fields right, pool = TRUE >= 80%",
             "single-source columns named right >= 97%",
             "mixed columns named NA >= 75%",
             "paragraphs and whole texts right with pool = TRUE: no fewer than pool = FALSE",
             "distinct sentences: pool = TRUE <= 2 x pool = FALSE",
             "1%-distinct column: pool = TRUE <= 1.5 x pool = FALSE"),
  measured = c(sum(S$pool) / sum(S$n), sum(M$pool) / sum(M$n), mean(S$name_right),
               mean(is.na(M$name)), worse,
               ratio_of(names(workloads)[1]), ratio_of(names(workloads)[2])),
  limit = c(0.98, 0.80, 0.97, 0.75, 0, 2, 1.5),
  at_least = c(TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE))
targets$met <- ifelse(targets$at_least, targets$measured >= targets$limit,
                      targets$measured <= targets$limit)
show <- function(v, i) if (i <= 4) pct(v) else if (i == 5) sprintf("%d fewer", as.integer(v)) else sprintf("%.2f", v)
targets_md <- c("| target | measured | met |", "|---|---:|---|",
                vapply(seq_len(nrow(targets)), function(i) sprintf(
                  "| %s | %s | %s |", targets$target[i], show(targets$measured[i], i),
                  if (targets$met[i]) "yes" else "**no**"), ""))

cpu <- sub(".*: ", "", grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[1])
machine <- sprintf("%s; %s; uchardet %s; %s", cpu, R.version.string,
                   system2("pkg-config", c("--modversion", "uchardet"), stdout = TRUE),
                   format(Sys.Date()))
report <- c(
  "# One charset per column: measured", "",
  paste0("Written by `Rscript bench/columns.R`. Machine: ", machine, "."), "",
  sprintf(paste("Fixtures (tools/make-column-fixtures.R): fields of 8 to 24 characters cut",
                "from %d texts in %d sources (%d charsets); single-source columns are the",
                "fields of one cut of one source, mixed columns 20 fields of each of 2 or 3",
                "sources of different charsets."),
          length(unique(fx$sources$language)), nrow(fx$sources),
          length(unique(fx$sources$charset))), "",
  "## Fields converted to the intended text", "", fields_md, "",
  "## detectSharedEncoding()", "", names_md, "",
  if (!is.null(agreement)) c(agreement, ""),
  "## Long values and sentences, one per element", "", long_md, "",
  "## Cost", "",
  paste("The benchmark's workloads (bench/common.R): 10,000 distinct sentences of",
        "about 120 bytes in the 18 charsets of the sample texts, all in one vector,",
        "100,000 sentences drawn from 1,000, and (no target) 20,000 distinct",
        "values of about 16 bytes, most of them short enough to be pooled.",
        "Medians of 7 interleaved rounds."), "",
  cost_md, "", "## Targets", "", targets_md)
writeLines(report, file.path(out_dir, "columns.md"))
cat(report, sep = "\n")
if (!all(targets$met)) {
  cat("\nTargets missed:", sum(!targets$met), "\n")
  quit(status = 1)
}
cat("\nAll targets met.\n")
