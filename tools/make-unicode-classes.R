# Writes src/unicode_class_data.cpp, the one Unicode table of the package.
# For every code point it holds what two callers look at:
#
# - the class and script of the odd-spot rules and the letter pairs of a
#   column's judgement, and the lower-case form, taken from R's PCRE
#   Unicode properties and R's tolower(), so the table is the one this R
#   sees (Basic Multilingual Plane; beyond it a letter of no script);
# - the class and script of fixMojibake()'s repair rule, written below as
#   ranges: the rule's own grouping of what neighbouring characters say
#   about a wrong decode.
#
#   Rscript tools/make-unicode-classes.R      # from the package root
#
# The table is stored compactly: runs of code points that share both
# callers' classes and scripts, and stretches of letters whose lower-case
# forms are at one distance (every code point, or every second one, as in
# Latin Extended-A).

cp <- 1:65535
usable <- !(cp >= 0xD800 & cp <= 0xDFFF)
ch <- rep("", length(cp))
ch[usable] <- intToUtf8(cp[usable], multiple = TRUE)
is <- function(re) usable & grepl(re, ch, perl = TRUE)

# Classes, in the order in which they override each other. The codes must
# match enum class CharClass in src/unicode_classes.h.
codes <- c(b = 0L, U = 1L, l = 2L, o = 3L, m = 4L, x = 5L, q = 6L, s = 7L, c = 8L)
kind <- rep("b", length(cp))                 # b: breaks a word
kind[is("^[\\p{Lu}\\p{Lt}]$")] <- "U"        # upper-case letter
kind[is("^\\p{Ll}$")] <- "l"                 # lower-case letter
kind[is("^[\\p{Lo}\\p{Lm}]$")] <- "o"        # letter without case
kind[is("^\\p{M}$")] <- "m"                  # combining mark
# x: non-ASCII punctuation or space that does not belong inside a word
# (apostrophes, hyphens and the soft hyphen excepted) ...
kind[cp > 127L & is("^[\\p{P}\\p{No}\\p{Z}]$") &
       !(cp %in% c(0x2019L, 0x02BCL, 0x2010L, 0x2011L, 0x00ADL))] <- "x"
# q: ... quotes, brackets and dashes, which may stand before or after a word
kind[cp > 127L & is("^[\\p{Ps}\\p{Pe}\\p{Pi}\\p{Pf}\\p{Pd}]$") &
       !(cp %in% c(0x2019L, 0x2010L, 0x2011L))] <- "q"
kind[cp > 127L & is("^\\p{S}$")] <- "s"      # s: a symbol
# c: control, private use, unassigned or a surrogate (tab, LF, CR excepted)
kind[(is("^[\\p{Cc}\\p{Co}\\p{Cn}]$") | !usable) & !(cp %in% c(9L, 10L, 13L))] <- "c"

# Scripts; the codes must match the comments in src/unicode_classes.h.
# Han, kana, Hangul and Bopomofo are one group (8).
script <- rep(0L, length(cp))
scripts <- c(Latin = 1L, Greek = 2L, Cyrillic = 3L, Armenian = 4L, Hebrew = 5L,
             Arabic = 6L, Thai = 7L, Han = 8L, Hiragana = 8L, Katakana = 8L,
             Hangul = 8L, Bopomofo = 8L)
for (name in names(scripts)) {
  script[is(paste0("^\\p{", name, "}$"))] <- scripts[[name]]
}

lower <- cp
cased <- kind %in% c("U", "l")
lower[cased] <- utf8ToInt(paste(tolower(ch[cased]), collapse = ""))
stopifnot(all(lower >= 1L & lower <= 65535L))

# The classes of the repair rule; the codes must match enum RepairClass in
# src/unicode_classes.h. They are the rule's own grouping, tuned with the
# rule, and differ from the column's on some 7,800 code points of the
# Basic Multilingual Plane; each caller keeps its own answer. To the rule,
# the letters of the WINDOWS-1252 range that mojibake is made of (ª º µ,
# the florin sign ƒ, the modifier letters ˆ ˜ ˇ), the Coptic and archaic
# letters of the Greek block and the letters of scripts it never repairs
# into (Syriac, Thaana, N'Ko, ...) are symbols; IPA counts as small
# letters; letters, vowel signs and marks of the Indic scripts, Thai, Lao,
# Tibetan, Myanmar, Khmer and Ethiopic are all letters without case (they
# sit next to each other in any order); superscripts, ™ ® ° and the
# closing quotes close a word; and it knows emoji and the CJK ideographs
# beyond the Basic Multilingual Plane. The ranges are checked from first
# to last: the first that holds a code point gives its class.
repair_codes <- c(upper = 0L, lower = 1L, caseless = 2L, digit = 3L, mark = 4L,
                  apostrophe = 5L, open = 6L, close = 7L, dash = 8L, space = 9L,
                  punct = 10L, emoji = 11L, symbol = 12L)
all_cp <- 0:0x10FFFF
repair <- rep(NA_character_, length(all_cp))
span <- function(first, last = first) all_cp >= first & all_cp <= last
one_of <- function(...) all_cp %in% c(...)
rule <- function(where, class) {
  at <- is.na(repair) & where
  repair[at] <<- class
}
odd <- all_cp %% 2L == 1L
# Case by parity: in the Latin and Cyrillic ranges so marked, even code
# points are capitals (or, in the ranges marked odd, odd ones).
even_upper <- function(where) {
  rule(where & !odd, "upper")
  rule(where & odd, "lower")
}
odd_upper <- function(where) {
  rule(where & odd, "upper")
  rule(where & !odd, "lower")
}
# ASCII
rule(span(0x41, 0x5A), "upper")
rule(span(0x61, 0x7A), "lower")
rule(span(0x30, 0x39), "digit")
rule(one_of(0x20, 0x09, 0x0A, 0x0D, 0x0C, 0x0B), "space")
rule(span(0x27), "apostrophe")
rule(one_of(0x28, 0x5B, 0x7B), "open")
rule(span(0x00, 0x1F) | span(0x7F), "symbol")
rule(span(0x00, 0x7F), "punct")
rule(span(0x80, 0x9F), "symbol")  # C1 controls
# Latin-1
rule(span(0xA0), "space")
rule(one_of(0xA1, 0xAB, 0xBF), "open")          # ¡ « ¿
rule(one_of(0xBB, 0xAE, 0xB0, 0xB2, 0xB3, 0xB9), "close")  # » ® ° ² ³ ¹
rule(span(0xA0, 0xBF), "symbol")
rule(one_of(0xD7, 0xF7), "symbol")              # × ÷
rule(span(0xC0, 0xDE), "upper")
rule(span(0xDF, 0xFF), "lower")
# Latin Extended-A and -B, IPA, modifier letters, combining marks
rule(one_of(0x138, 0x149, 0x17F), "lower")
odd_upper(span(0x139, 0x148) | span(0x179, 0x17E))
rule(span(0x178), "upper")
even_upper(span(0x100, 0x17F))
rule(span(0x192), "symbol")  # ƒ, the florin sign of WINDOWS-1252
rule(span(0x18F), "upper")
odd_upper(span(0x1CD, 0x1DC))
even_upper(span(0x180, 0x24F))
rule(span(0x250, 0x2AF), "lower")  # IPA
rule(one_of(0x2BB, 0x2BC), "apostrophe")
rule(span(0x2B0, 0x2FF), "symbol")  # ˆ ˜ ˇ ˘ ...
rule(span(0x300, 0x36F), "mark")
# Greek
rule(span(0x386) | span(0x388, 0x38F) | span(0x391, 0x3AB), "upper")
rule(span(0x390) | span(0x3AC, 0x3CE), "lower")
rule(span(0x37E), "punct")
rule(span(0x370, 0x3FF), "symbol")
# Cyrillic
rule(span(0x400, 0x42F), "upper")
rule(span(0x430, 0x45F), "lower")
rule(span(0x483, 0x489), "mark")
even_upper(span(0x460, 0x52F))
# Armenian
rule(span(0x531, 0x556), "upper")
rule(span(0x561, 0x587), "lower")
rule(span(0x530, 0x58F), "punct")
# Hebrew
rule(span(0x5D0, 0x5F2), "caseless")
rule(span(0x5BE), "dash")
rule(span(0x591, 0x5C7), "mark")
rule(span(0x590, 0x5FF), "punct")
# Arabic
rule(span(0x64B, 0x65F) | span(0x670) | span(0x6D6, 0x6ED), "mark")
rule(span(0x660, 0x669) | span(0x6F0, 0x6F9), "digit")
rule(span(0x620, 0x64A) | span(0x66E, 0x6D3) | span(0x6D5) | span(0x6FA, 0x6FF), "caseless")
rule(span(0x600, 0x6FF), "punct")
# Indic, Thai, Lao, Tibetan: letters, vowel signs and marks alike sit next
# to each other; the danda and Thai's ฯ and ๆ are punctuation enough.
rule(one_of(0x964, 0x965, 0xE2F, 0xE46), "punct")
rule(span(0x900, 0xFFF), "caseless")
# Myanmar, Georgian, Hangul jamo, Ethiopic, Khmer
rule(span(0x10A0, 0x10C5), "upper")
rule(span(0x1000, 0x13FF) | span(0x1780, 0x17FF), "caseless")
# Latin and Greek extended
even_upper(span(0x1E00, 0x1EFF))
rule(span(0x1F00, 0x1FFF), "lower")
# General punctuation
rule(span(0x2000, 0x200A) | one_of(0x202F, 0x205F), "space")
rule(span(0x200B, 0x200D), "mark")  # zero-width space and joiners
rule(span(0x2010, 0x2015), "dash")
rule(one_of(0x2018, 0x201A, 0x201C, 0x201E, 0x2039), "open")
rule(span(0x2019), "apostrophe")
rule(one_of(0x201D, 0x203A, 0x2026), "close")
rule(span(0x2000, 0x206F), "symbol")
rule(span(0x2070, 0x209F) | span(0x2122), "close")  # superscripts, subscripts, ™
# CJK, kana, Hangul
rule(span(0x2E80, 0x2FDF), "caseless")
rule(span(0x3000), "space")
rule(span(0x3001, 0x303F), "punct")
rule((span(0x3040, 0x30FF) & !span(0x30FB)) | span(0x3100, 0x318F) | span(0x31F0, 0x31FF) |
       span(0x3400, 0x9FFF) | span(0xAC00, 0xD7A3) | span(0xF900, 0xFAFF), "caseless")
rule(span(0xFB00, 0xFB06), "lower")  # ligatures ﬁ ﬂ
rule(span(0xFE00, 0xFE0F), "mark")   # variation selectors
rule(span(0xFE30, 0xFE6F), "punct")
# Fullwidth and halfwidth forms
rule(span(0xFF10, 0xFF19), "digit")
rule(span(0xFF21, 0xFF3A), "upper")
rule(span(0xFF41, 0xFF5A), "lower")
rule(span(0xFF66, 0xFFEF), "caseless")
rule(span(0xFF00, 0xFFEF), "punct")
# Beyond the Basic Multilingual Plane
rule(span(0x1F000, 0x1FAFF), "emoji")
rule(span(0x20000, 0x2FA1F), "caseless")
rule(rep(TRUE, length(all_cp)), "symbol")  # symbols, currency, controls, box drawing, ...

# The scripts of the repair rule, for its letters only (0 for the rest):
# 1 Latin, 2 Greek, 3 Cyrillic, 4 Armenian, 5 Hebrew, 6 Arabic, 10 + k for
# the k-th Indic block of 128 code points from U+0900 (Devanagari to
# Malayalam and Sinhala), 40 Thai, 41 Lao, 42 and 43 Tibetan, 50 Myanmar,
# 51 Georgian, 52 Ethiopic, 53 Khmer, 60 Hangul, kana, CJK ideographs and
# fullwidth forms. Finer than the column's scripts: the rule asks whether
# the letters of a repair may stand side by side (scripts_meet()).
repair_letter <- repair %in% c("upper", "lower", "caseless")
repair_script <- rep(60L, length(all_cp))
script_rule <- function(where, value) {
  at <- where & !assigned
  repair_script[at] <<- value
  assigned[at] <<- TRUE
}
assigned <- !repair_letter
repair_script[assigned] <- 0L
script_rule(all_cp < 0x2B0 | span(0x1E00, 0x1EFF) | span(0xFB00, 0xFB06), 1L)
script_rule(span(0x370, 0x3FF) | span(0x1F00, 0x1FFF), 2L)
script_rule(span(0x400, 0x52F), 3L)
script_rule(span(0x530, 0x58F), 4L)
script_rule(span(0x590, 0x5FF), 5L)
script_rule(span(0x600, 0x6FF), 6L)
indic <- span(0x900, 0xDFF)
repair_script[indic & !assigned] <- 10L + (all_cp[indic & !assigned] - 0x900L) %/% 128L
assigned <- assigned | indic
thai_lao <- span(0xE00, 0xFFF)
repair_script[thai_lao & !assigned] <- 40L + (all_cp[thai_lao & !assigned] - 0xE00L) %/% 128L
assigned <- assigned | thai_lao
script_rule(span(0x1000, 0x109F), 50L)
script_rule(span(0x10A0, 0x10FF), 51L)
script_rule(span(0x1200, 0x13FF), 52L)
script_rule(span(0x1780, 0x17FF), 53L)
stopifnot(!anyNA(repair), all(repair_script < 256L))

# Beyond the Basic Multilingual Plane the column's judgement sees a letter
# of no script, its own lower case: its odd-spot rules and letter pairs
# were measured with that answer (emoji and rare ideographs neither break
# a word nor count as odd).
beyond <- 0x10000:0x10FFFF
column <- c(unname(codes[["c"]]), unname(codes[kind] + 16L * script),
            rep(codes[["o"]], length(beyond)))
stopifnot(length(column) == length(all_cp))

# Runs of one value for both callers, over every code point; one starts
# at U+10000, where the expanded table ends and the lookup of the runs
# begins.
key <- column * 65536L + repair_codes[repair] * 256L + repair_script
starts <- c(0L, which(diff(key) != 0L))  # code points where a run starts
starts <- sort(union(starts, 0x10000L))
run_column <- column[starts + 1L]
run_repair <- unname(repair_codes[repair[starts + 1L]])
run_script <- repair_script[starts + 1L]

# Stretches of lower-case mappings: code points start, start + step, ...
# (count of them) whose lower case is the code point plus delta.
changed <- which(lower != cp)
stretches <- list()
k <- 1L
while (k <= length(changed)) {
  start <- changed[k]
  delta <- lower[start] - start
  step <- 1L
  if (k < length(changed) && changed[k + 1L] - start == 2L &&
      lower[changed[k + 1L]] - changed[k + 1L] == delta) step <- 2L
  count <- 1L
  while (k + count <= length(changed) &&
         changed[k + count] == start + count * step &&
         lower[changed[k + count]] - changed[k + count] == delta) {
    count <- count + 1L
  }
  stretches[[length(stretches) + 1L]] <- c(start, count, step, delta)
  k <- k + count
}
stretches <- do.call(rbind, stretches)

# Check that the compact form gives back the table before writing it.
run_of <- findInterval(all_cp, starts)
stopifnot(identical(run_column[run_of], column),
          identical(run_repair[run_of], unname(repair_codes[repair])),
          identical(run_script[run_of], repair_script))
back <- cp
for (r in seq_len(nrow(stretches))) {
  at <- stretches[r, 1] + stretches[r, 3] * (seq_len(stretches[r, 2]) - 1L)
  back[at] <- at + stretches[r, 4]
}
stopifnot(identical(back, lower))

wrap <- function(items, per_line) {
  lines <- split(items, ceiling(seq_along(items) / per_line))
  paste0("    ", vapply(lines, paste, "", collapse = ", "), ",")
}
out <- c(
  "// Generated by tools/make-unicode-classes.R from R's Unicode properties",
  sprintf("// (%s, PCRE %s); do not edit by hand.", R.version.string,
          extSoftVersion()[["PCRE"]]),
  "#include \"unicode_classes.h\"",
  "",
  "namespace lorvane {",
  "namespace unicode_data {",
  "",
  "// {first code point, column class (low 4 bits) and script (high 4 bits),",
  "// repair class, repair script} of each run, up to U+10FFFF.",
  "extern const Run kRuns[] = {",
  wrap(sprintf("{0x%04X, %d, %d, %d}", starts, run_column, run_repair, run_script), 4),
  "};",
  sprintf("extern const int kRunCount = %d;", length(starts)),
  "",
  "// {first code point, how many, step, lower case minus code point}.",
  "extern const int kLowerStretches[][4] = {",
  wrap(sprintf("{%d, %d, %d, %d}", stretches[, 1], stretches[, 2],
               stretches[, 3], stretches[, 4]), 5),
  "};",
  sprintf("extern const int kStretches = %d;", nrow(stretches)),
  "",
  "} // namespace unicode_data",
  "} // namespace lorvane"
)
writeLines(out, file.path("src", "unicode_class_data.cpp"))
cat(sprintf("src/unicode_class_data.cpp: %d runs, %d lower-case stretches, %.0f KB\n",
            length(starts), nrow(stretches),
            file.size(file.path("src", "unicode_class_data.cpp")) / 1024))
