# Builds the column fixtures: short fields (8 to 24 characters) cut from the
# texts in tools/column-texts.R, encoded in the charsets the detector names, and
# grouped into columns that come from one source or mix two or three.
#
#   Rscript tools/make-column-fixtures.R [output.rds]   # from the package root
#
# Deterministic (set.seed); writes tests/testthat/fixtures/columns.rds, which
# the tests and bench/columns.R read.
# A field is kept only if Lorvane converts its bytes back to exactly the
# text it was cut from, so "the intended text" of every field is defined.

suppressPackageStartupMessages(library(Lorvane))

source(file.path("tools", "column-texts.R"), encoding = "UTF-8")
args <- commandArgs(TRUE)
output <- if (length(args)) args[1] else
  file.path("tests", "testthat", "fixtures", "columns.rds")
dir.create(dirname(output), showWarnings = FALSE, recursive = TRUE)

# One source = one language written in one charset.
sources <- read.csv(strip.white = TRUE, stringsAsFactors = FALSE, text = "
language,charset,script
french,WINDOWS-1252,latin
french,ISO-8859-1,latin
german,ISO-8859-15,latin
german,WINDOWS-1252,latin
spanish,ISO-8859-1,latin
danish,ISO-8859-1,latin
polish,WINDOWS-1250,latin
polish,ISO-8859-2,latin
czech,WINDOWS-1250,latin
czech,IBM852,latin
hungarian,ISO-8859-2,latin
hungarian,MAC-CENTRALEUROPE,latin
romanian,ISO-8859-16,latin
esperanto,ISO-8859-3,latin
lithuanian,ISO-8859-13,latin
lithuanian,WINDOWS-1257,latin
latvian,WINDOWS-1257,latin
vietnamese,WINDOWS-1258,latin
vietnamese,VISCII,latin
russian,WINDOWS-1251,cyrillic
russian,KOI8-R,cyrillic
russian,IBM866,cyrillic
russian,MAC-CYRILLIC,cyrillic
russian,ISO-8859-5,cyrillic
bulgarian,WINDOWS-1251,cyrillic
bulgarian,ISO-8859-5,cyrillic
bulgarian,IBM855,cyrillic
ukrainian,WINDOWS-1251,cyrillic
greek,ISO-8859-7,greek
greek,WINDOWS-1253,greek
hebrew,ISO-8859-8,hebrew
hebrew,WINDOWS-1255,hebrew
turkish,ISO-8859-9,latin
turkish,WINDOWS-1254,latin
arabic,WINDOWS-1256,arabic
arabic,ISO-8859-6,arabic
thai,TIS-620,thai
japanese,SHIFT_JIS,cjk
japanese,EUC-JP,cjk
japanese,ISO-2022-JP,cjk
chinese_simplified,GB18030,cjk
chinese_simplified,HZ-GB-2312,cjk
chinese_traditional,BIG5,cjk
chinese_traditional,EUC-TW,cjk
korean,UHC,cjk
korean,EUC-KR,cjk
")
sources$source <- paste(sources$language, sources$charset, sep = "/")

# HZ (RFC 1843) by hand, since iconv has no HZ encoder: GB2312 pairs with
# the high bits cleared between ~{ and ~}, "~" doubled outside them.
encode_hz <- function(text) {
  out <- character()
  in_gb <- FALSE
  for (ch in strsplit(text, "")[[1]]) {
    gb <- iconv(ch, "UTF-8", "GB2312", toRaw = TRUE)[[1]]
    if (is.null(gb)) return(NA_character_)
    if (length(gb) == 2L) {
      if (!in_gb) out <- c(out, "~{")
      in_gb <- TRUE
      out <- c(out, rawToChar(as.raw(as.integer(gb) - 128L)))
    } else {
      if (in_gb) out <- c(out, "~}")
      in_gb <- FALSE
      out <- c(out, if (ch == "~") "~~" else ch)
    }
  }
  if (in_gb) out <- c(out, "~}")
  paste(out, collapse = "")
}

encode_field <- function(text, charset) {
  if (charset == "HZ-GB-2312") return(encode_hz(text))
  iconv(text, "UTF-8", charset)
}

# Cut a text into consecutive pieces of 8 to 24 characters, trimmed; a piece
# that trimming leaves shorter than 8 characters is dropped.
cut_fields <- function(text) {
  chars <- strsplit(gsub("\\s+", " ", text), "")[[1]]
  fields <- character()
  start <- sample.int(12L, 1L)
  while (start + 7L <= length(chars)) {
    len <- sample(8:24, 1L)
    piece <- trimws(paste(chars[start:min(length(chars), start + len - 1L)],
                          collapse = ""))
    if (nchar(piece) >= 8L) fields <- c(fields, piece)
    start <- start + len
  }
  fields
}

# Each source is cut CUTS times, each time at other places; one cut gives
# one single-source column, so no text repeats within a column. A field is
# kept if it encodes and converts back to the same text.
cuts <- 6L
set.seed(20240611)
field_tables <- list()
for (i in seq_len(nrow(sources))) {
  text <- column_texts[[sources$language[i]]]
  for (cut in seq_len(cuts)) {
    truth <- unique(cut_fields(text))
    value <- vapply(truth, encode_field, "", charset = sources$charset[i],
                    USE.NAMES = FALSE)
    keep <- !is.na(value)
    back <- rep(NA_character_, length(value))
    back[keep] <- suppressWarnings(toUTF8(value[keep], from = sources$charset[i]))
    keep <- keep & !is.na(back) & back == truth
    field_tables[[length(field_tables) + 1L]] <- data.frame(
      source = sources$source[i], cut = cut, value = value[keep],
      truth = truth[keep], stringsAsFactors = FALSE)
  }
}
fields <- do.call(rbind, field_tables)
fields$id <- seq_len(nrow(fields))
Encoding(fields$value) <- "bytes"
fields$truth <- enc2utf8(fields$truth)
ids_of <- split(fields$id, paste(fields$source, fields$cut))

# Single-source columns: all fields of one cut of one source.
single <- list()
for (s in sources$source) {
  for (cut in seq_len(cuts)) {
    single[[length(single) + 1L]] <- list(sources = s,
                                          ids = ids_of[[paste(s, cut)]])
  }
}

# Mixed columns: `each` fields drawn from one cut of each of two or three
# sources of different charsets: named pairs within one script, random
# pairs within one script, random cross-script mixes, and a few columns
# where one source has most of the values and another only a few.
draw <- function(s, each) {
  ids <- ids_of[[paste(s, sample.int(cuts, 1L))]]
  ids[sort(sample.int(length(ids), min(each, length(ids))))]
}
draw_mixed <- function(picked, each = rep(20L, length(picked))) {
  list(sources = picked,
       ids = unlist(lapply(seq_along(picked), function(k) draw(picked[k], each[k]))))
}
named_pairs <- list(
  c("russian/KOI8-R", "russian/WINDOWS-1251"),
  c("japanese/SHIFT_JIS", "japanese/EUC-JP"),
  c("chinese_simplified/GB18030", "chinese_traditional/BIG5"),
  c("french/WINDOWS-1252", "polish/WINDOWS-1250"),
  c("german/WINDOWS-1252", "czech/WINDOWS-1250"),
  c("bulgarian/WINDOWS-1251", "russian/IBM866"),
  c("polish/ISO-8859-2", "spanish/ISO-8859-1")
)
mixed <- list()
for (pair in named_pairs) {
  for (k in 1:15) mixed[[length(mixed) + 1L]] <- draw_mixed(pair)
}
same_script <- function(script) {
  sources$source[sources$script == script]
}
different_charsets <- function(picked) {
  !anyDuplicated(sources$charset[match(picked, sources$source)])
}
for (k in 1:90) {
  script <- sample(c("latin", "cyrillic", "cjk", "greek", "hebrew", "arabic"),
                   1L, prob = c(4, 3, 3, 1, 1, 1))
  repeat {
    picked <- sample(same_script(script), 2L)
    if (different_charsets(picked)) break
  }
  mixed[[length(mixed) + 1L]] <- draw_mixed(picked)
}
for (k in 1:120) {
  n <- if (k %% 2L) 2L else 3L
  scripts <- sample(unique(sources$script), n)
  picked <- vapply(scripts, function(sc) sample(same_script(sc), 1L), "")
  mixed[[length(mixed) + 1L]] <- draw_mixed(unname(picked))
}
minority <- list()
for (k in 1:40) {
  script <- sample(c("latin", "cyrillic", "cjk"), 1L)
  repeat {
    picked <- c(sample(same_script(script), 1L), sample(sources$source, 1L))
    if (different_charsets(picked)) break
  }
  minority[[length(minority) + 1L]] <- draw_mixed(picked, c(200L, 10L))
}

# Whether some one charset of the column's sources converts all of its
# fields right (then a name for the column is right too).
one_charset <- function(col) {
  for (s in col$sources) {
    cs <- sources$charset[sources$source == s]
    back <- suppressWarnings(toUTF8(fields$value[col$ids], from = cs))
    if (all(!is.na(back) & back == fields$truth[col$ids])) return(cs)
  }
  NA_character_
}
for (k in seq_along(mixed)) mixed[[k]]$one_charset <- one_charset(mixed[[k]])
for (k in seq_along(minority)) minority[[k]]$one_charset <- one_charset(minority[[k]])

# Whole documents and paragraphs, one per element: the long values that
# pooling must leave as they are.
paragraphs <- list()
for (i in seq_len(nrow(sources))) {
  paras <- strsplit(trimws(column_texts[[sources$language[i]]]), "\n")[[1]]
  for (p in paras) {
    v <- encode_field(p, sources$charset[i])
    if (!is.na(v)) {
      paragraphs[[length(paragraphs) + 1L]] <- data.frame(
        source = sources$source[i], value = v, truth = enc2utf8(p),
        stringsAsFactors = FALSE)
    }
  }
}
paragraphs <- do.call(rbind, paragraphs)
Encoding(paragraphs$value) <- "bytes"

fixtures <- list(sources = sources, fields = fields, single = single,
                 mixed = mixed, minority = minority, paragraphs = paragraphs)
# Version 2, which R older than 3.5 reads too: the package asks for no
# newer R than it needs.
saveRDS(fixtures, output, compress = "xz", version = 2)
cat(sprintf(paste("%d sources, %d fields; columns: %d single-source (%.0f fields",
                  "on average), %d mixed (%d that one charset converts right),",
                  "%d with a small minority; %d paragraphs -> %s (%.0f KB)\n"),
            nrow(sources), nrow(fields), length(single),
            mean(lengths(lapply(single, `[[`, "ids"))), length(mixed),
            sum(!is.na(vapply(mixed, `[[`, "", "one_charset"))),
            length(minority), nrow(paragraphs), output, file.size(output) / 1024))
