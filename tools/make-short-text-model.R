# Writes src/short_text_model_data.cpp, the letter model with which toUTF8()
# weighs the readings of a short value (src/short_text_model.h), from the
# texts of tools/make-mojibake-model-text.R and
# tools/make-short-text-model-text.R (written for the package; never the
# column fixtures' prose nor the sample texts, on which bench/accuracy.R
# scores it). Run from the package root:
#   Rscript tools/make-short-text-model.R
#
# Per language: how often each symbol occurs, and each pair of symbols side
# by side of which one is not ASCII (the only pairs that differ between two
# readings of the same bytes in ASCII-compatible charsets). A symbol is a
# letter or mark in lower case (as src/unicode_class_data.cpp lowers it:
# R's tolower(); a non-ASCII letter whose lower case is ASCII stays itself),
# 0 for ASCII that is no letter, 0x81 for non-ASCII punctuation, quotes and
# spaces, and 0x80 for any other non-ASCII character (symbols, controls,
# digits of other scripts); symbol_of() in
# src/short_text_model.cpp does the same from the package's Unicode table.
# Only the languages of the scripts a single-byte charset reads are kept.

source(file.path("tools", "make-mojibake-model-text.R"))
source(file.path("tools", "make-short-text-model-text.R"))
texts <- model_text
for (language in names(short_text_more))
  texts[[language]] <- c(texts[[language]], short_text_more[[language]])
stopifnot(all(validUTF8(unlist(texts))))

# The classes of tools/make-unicode-classes.R, for the code points used.
symbol_of <- function(cp) {
  ch <- intToUtf8(cp, multiple = TRUE)
  is <- function(re) grepl(re, ch, perl = TRUE)
  letter <- is("^[\\p{L}\\p{M}]$")
  cased <- is("^[\\p{Lu}\\p{Lt}\\p{Ll}]$")
  out <- ifelse(cp < 128, 0L, 0x80L)
  out[cp > 127 & is("^[\\p{P}\\p{No}\\p{Z}]$") & !is("^\\p{S}$")] <- 0x81L
  low <- cp
  low[cased] <- vapply(ch[cased], function(c) utf8ToInt(tolower(c))[1], 0L)
  low[cp > 127 & low < 128] <- cp[cp > 127 & low < 128]
  out[letter] <- low[letter]
  # Hyphens and apostrophes inside words are punctuation like ASCII's.
  out[cp %in% c(0x2019L, 0x02BCL, 0x2010L, 0x2011L, 0x00ADL)] <- 0x81L
  out
}

# Languages whose letters a single-byte charset reads: Latin, Greek,
# Cyrillic, Hebrew, Arabic and Thai (English, with none beyond ASCII, too:
# a short English value may hold one quote or one borrowed letter).
kept_script <- function(cp) {
  ch <- intToUtf8(cp[cp > 127], multiple = TRUE)
  ch <- ch[grepl("^\\p{L}$", ch, perl = TRUE)]
  if (!length(ch)) return(1)
  mean(grepl("^[\\p{Latin}\\p{Greek}\\p{Cyrillic}\\p{Hebrew}\\p{Arabic}\\p{Thai}]$",
             ch, perl = TRUE))
}
points <- lapply(texts, function(t) lapply(t, utf8ToInt))
keep <- vapply(points, function(p) {
  p <- unlist(p)
  kept_script(p) > 0.9
}, NA)
points <- points[keep]
all_cp <- sort(unique(unlist(points)))
symbol_table <- setNames(symbol_of(all_cp), all_cp)
stopifnot(all(symbol_table < 0x3000), length(points) <= 64)  # kMostLanguages
sym <- function(p) unname(symbol_table[as.character(p)])
symbols <- sort(unique(c(0L, 0x80L, 0x81L, unname(symbol_table))))
index <- function(s) match(s, symbols) - 1L
V <- length(symbols)

unigram <- list()
pairs <- list()
for (language in names(points)) {
  seqs <- lapply(points[[language]], function(p) index(sym(p)))
  # Each paragraph between boundaries, as a value starts and ends.
  seqs <- lapply(seqs, function(s) c(0L, s, 0L))
  all <- unlist(seqs)
  unigram[[language]] <- table(all)
  ab <- do.call(rbind, lapply(seqs, function(s) cbind(s[-length(s)], s[-1])))
  high <- symbols[ab[, 1] + 1] >= 0x80 | symbols[ab[, 2] + 1] >= 0x80
  key <- ab[high, 1] * V + ab[high, 2]
  pairs[[language]] <- table(key)
}

source(file.path("tools", "model-bytes.R"))  # varint(), deltas(), interleave(), block()
bytes <- varint(deltas(symbols))
for (language in names(points)) {
  u <- unigram[[language]]
  uk <- as.numeric(names(u))
  p <- pairs[[language]]
  pk <- as.numeric(names(p))
  stopifnot(!is.unsorted(uk), !is.unsorted(pk))
  bytes <- c(bytes, varint(length(uk)), varint(interleave(deltas(uk), as.integer(u))),
             varint(length(pk)), varint(interleave(deltas(pk), as.integer(p))))
}

out <- c(
  "// Written by tools/make-short-text-model.R from tools/make-mojibake-model-text.R",
  "// and tools/make-short-text-model-text.R: do not edit. See short_text_model.h.",
  sprintf("// %d languages, %d symbols, %d letter pairs, from %d characters of text.",
          length(points), V, sum(lengths(pairs)), length(unlist(points))),
  "#include \"short_text_model.h\"",
  "",
  "namespace lorvane {",
  "namespace short_text {",
  "",
  sprintf("const std::size_t kLanguageCount = %d;", length(points)),
  sprintf("const std::size_t kSymbolCount = %d;", V),
  sprintf("const std::size_t kDataSize = %d;", length(bytes)),
  "const char* const kLanguages[] = {",
  block(sprintf("\"%s\"", names(points)), 6),
  "};",
  "const unsigned char kData[] = {", block(bytes), "};",
  "",
  "} // namespace short_text",
  "} // namespace lorvane")
output <- if (length(commandArgs(TRUE)) > 0) commandArgs(TRUE)[1] else
  file.path("src", "short_text_model_data.cpp")
writeLines(out, output)
cat(sprintf("%d languages (%s), %d symbols, %d pairs; %d bytes\n", length(points),
            paste(names(points), collapse = " "), V, sum(lengths(pairs)), length(bytes)))
