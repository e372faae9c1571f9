# Writes src/mojibake_model.cpp, the letter model with which fixMojibake()
# tells which byte a lossy WINDOWS-1252 decode lost, from the texts in
# tools/make-mojibake-model-text.R (written for the package, apart from the
# fixture and held-out sentences the model is measured on). Run from the
# package root:
#   Rscript tools/make-mojibake-model.R
#
# The model counts letters folded to small ones, every other character
# being a word boundary (runs of them count as one), and the pairs of
# symbols side by side in which one symbol is a letter that a lost byte can
# give: a character whose UTF-8 holds 0x81, 0x8D, 0x8F, 0x90, 0x9D (the
# bytes WINDOWS-1252 leaves undefined) or 0xA0 (a no-break space, written
# as a space) as a continuation byte, or the small letter of one, and the
# letters Â to ß.

source(file.path("tools", "make-mojibake-model-text.R"))

# fold() and model_symbol() of src/mojibake_letter_model.cpp, range for range.
fold <- function(c) {
  out <- c
  r <- function(lo, hi) c >= lo & c <= hi
  sel <- r(0x41, 0x5A); out[sel] <- c[sel] + 0x20
  sel <- r(0xC0, 0xDE) & c != 0xD7; out[sel] <- c[sel] + 0x20
  ext_a <- r(0x100, 0x17F) & !(c %in% c(0x130, 0x138, 0x149, 0x17F, 0x178))
  odd_upper <- r(0x139, 0x148) | r(0x179, 0x17E)
  sel <- ext_a & odd_upper & c %% 2 == 1; out[sel] <- c[sel] + 1
  sel <- ext_a & !odd_upper & c %% 2 == 0; out[sel] <- c[sel] + 1
  out[c == 0x178] <- 0xFF
  out[c == 0x18F] <- 0x259
  sel <- c %in% c(0x1A0, 0x1AF); out[sel] <- c[sel] + 1
  sel <- r(0x1CD, 0x1DC) & c %% 2 == 1; out[sel] <- c[sel] + 1
  sel <- r(0x200, 0x24F) & c %% 2 == 0; out[sel] <- c[sel] + 1
  out[c == 0x386] <- 0x3AC
  sel <- r(0x388, 0x38A); out[sel] <- c[sel] + 0x25
  out[c == 0x38C] <- 0x3CC
  sel <- c %in% c(0x38E, 0x38F); out[sel] <- c[sel] + 0x3F
  sel <- r(0x391, 0x3AB) & c != 0x3A2; out[sel] <- c[sel] + 0x20
  sel <- r(0x400, 0x40F); out[sel] <- c[sel] + 0x50
  sel <- r(0x410, 0x42F); out[sel] <- c[sel] + 0x20
  out[c == 0x4C0] <- 0x4CF
  sel <- r(0x4C1, 0x4CE) & c %% 2 == 1; out[sel] <- c[sel] + 1
  sel <- (r(0x460, 0x481) | r(0x48A, 0x4FF)) & !r(0x4C0, 0x4CF) & c %% 2 == 0; out[sel] <- c[sel] + 1
  sel <- r(0x531, 0x556); out[sel] <- c[sel] + 0x30
  sel <- r(0x1E00, 0x1EFF) & c %% 2 == 0 & c != 0x1E9E; out[sel] <- c[sel] + 1
  out[c == 0x1E9E] <- 0xDF
  sel <- r(0xFF21, 0xFF3A); out[sel] <- c[sel] + 0x20
  out
}

model_symbol <- function(c) {
  r <- function(lo, hi) c >= lo & c <= hi
  f <- fold(c)
  boundary <- (c < 0x80 & !(f >= 0x61 & f <= 0x7A)) |
    r(0x80, 0xBF) | c %in% c(0xD7, 0xF7) | r(0x2000, 0x2E7F) | r(0x3000, 0x303F) |
    r(0xFE00, 0xFE6F) | r(0xFF00, 0xFF20) | r(0xFF3B, 0xFF40) | r(0xFF5B, 0xFF65) |
    c >= 0x1F000 | c == 0xFFFD |
    c %in% c(0x37E, 0x387, 0x55A, 0x55B, 0x55C, 0x55D, 0x55E, 0x589, 0x5BE, 0x5C0, 0x5C3,
             0x5F3, 0x5F4, 0x60C, 0x61B, 0x61F, 0x6D4, 0x964, 0x965, 0xE2F, 0xE46, 0xE4F,
             0xE5A, 0xE5B, 0x10FB) |
    r(0x660, 0x669) | r(0x6F0, 0x6F9) | (c >= 0x966 & c < 0xD80 & (c %% 128) >= 0x66 & (c %% 128) <= 0x6F) |
    r(0xE50, 0xE59)
  ifelse(boundary, 0, f)
}

# Whether the UTF-8 of each code point holds a continuation byte a lossy
# decode loses or turns into a space.
lossy_bytes <- c(0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0)
loses_a_byte <- function(cp) {
  b1 <- cp %/% 64 %% 64 + 0x80
  b0 <- cp %% 64 + 0x80
  b2 <- cp %/% 4096 %% 64 + 0x80
  (cp >= 0x80 & b0 %in% lossy_bytes) |
    (cp >= 0x800 & b1 %in% lossy_bytes) |
    (cp >= 0x10000 & b2 %in% lossy_bytes)
}
all_cp <- c(0x80:0xD7FF, 0xE000:0xFFFF)
# The Latin letters of WINDOWS-1252's two-byte leads (Â to ß), which a
# dropped byte may leave standing for a letter that lost nothing, count as
# lossy too: the model weighs them against the letters they may stand for.
lossy_symbols <- setdiff(unique(model_symbol(c(all_cp[loses_a_byte(all_cp)], 0xC2:0xDF))), 0)

# Symbols of every text, each text between boundaries, runs of boundaries
# as one.
texts <- unlist(model_text, use.names = FALSE)
stopifnot(all(validUTF8(texts)))
sequences <- lapply(texts, function(t) {
  s <- c(0, model_symbol(utf8ToInt(t)), 0)
  s[c(TRUE, !(s[-1] == 0 & s[-length(s)] == 0))]
})
all_symbols <- unlist(sequences)
pairs <- do.call(rbind, lapply(sequences, function(s) cbind(s[-length(s)], s[-1])))

letters_seen <- sort(setdiff(unique(all_symbols), 0))
index <- function(s) ifelse(s == 0, 0L, match(s, letters_seen))
counts <- tabulate(index(all_symbols[all_symbols != 0]), length(letters_seen))
lossy_index <- match(lossy_symbols, letters_seen)
lossy_index <- lossy_index[!is.na(lossy_index)]
is_lossy <- function(i) i %in% lossy_index

# Pairs: every one counted, for the followers of each symbol; kept where a
# lossy letter is in it, or where it begins a kept triple.
pair_key <- index(pairs[, 1]) * 65536 + index(pairs[, 2])
pair_table <- table(pair_key)
pair_keys <- as.numeric(names(pair_table))
followers_of <- tabulate(pair_keys %/% 65536 + 1, length(letters_seen) + 1)

# Triples of symbols below U+3000 (whose indices fit in 10 bits; CJK and
# Hangul are weighed by pairs alone), kept where a lossy letter is in them.
small <- sum(letters_seen < 0x3000)
stopifnot(small < 1024)
triples <- do.call(rbind, lapply(sequences, function(s) {
  n <- length(s)
  if (n < 3) return(NULL)
  cbind(index(s[1:(n - 2)]), index(s[2:(n - 1)]), index(s[3:n]))
}))
triples <- triples[triples[, 1] <= small & triples[, 2] <= small & triples[, 3] <= small, ]
triple_key <- triples[, 1] * 2^20 + triples[, 2] * 2^10 + triples[, 3]
triple_table <- table(triple_key)
triple_keys <- as.numeric(names(triple_table))
t_a <- triple_keys %/% 2^20; t_b <- triple_keys %/% 2^10 %% 2^10; t_c <- triple_keys %% 2^10
triple_kept <- is_lossy(t_a) | is_lossy(t_b) | is_lossy(t_c)
# For each pair, how many symbols follow it.
pair_followers <- table(factor(t_a * 65536 + t_b, levels = pair_keys))
kept <- is_lossy(pair_keys %/% 65536) | is_lossy(pair_keys %% 65536) |
  pair_keys %in% unique(t_a[triple_kept] * 65536 + t_b[triple_kept])
stopifnot(length(letters_seen) < 65535, max(counts) < 65535, max(pair_table) < 65535)

# The tables as one array of bytes: unsigned LEB128 numbers (seven bits a
# byte, low first, the high bit set on all but the last), sorted keys as
# the difference from the key before. See model_tables() in
# src/mojibake_letter_model.cpp, which reads them back.
source(file.path("tools", "model-bytes.R"))  # varint(), deltas(), interleave(), block()
stopifnot(length(letters_seen) + 1 < 4096, !is.unsorted(pair_keys), !is.unsorted(triple_keys))
pair_code <- (pair_keys %/% 65536) * 4096 + pair_keys %% 65536
bytes <- c(
  varint(interleave(deltas(letters_seen), counts, followers_of[-1])),
  varint(interleave(deltas(pair_code[kept]), as.integer(pair_table)[kept],
                    as.integer(pair_followers)[kept])),
  varint(interleave(deltas(triple_keys[triple_kept]), as.integer(triple_table)[triple_kept])))
out <- c(
  "// Written by tools/make-mojibake-model.R from tools/make-mojibake-model-text.R:",
  "// do not edit. See mojibake_model.h.",
  sprintf("// %d texts, %d symbols, in %d languages.", length(texts), length(all_symbols),
          length(model_text)),
  "#include \"mojibake_model.h\"",
  "",
  "namespace lorvane {",
  "namespace mojibake {",
  "namespace model {",
  "",
  sprintf("const std::size_t kSymbolCount = %d;", length(letters_seen)),
  sprintf("const std::size_t kPairCount = %d;", sum(kept)),
  sprintf("const std::size_t kTripleCount = %d;", sum(triple_kept)),
  sprintf("const std::uint32_t kBoundaryCount = %d;", sum(all_symbols == 0)),
  sprintf("const std::uint32_t kBoundaryFollowers = %d;", followers_of[1]),
  sprintf("const std::uint32_t kTotal = %d;", length(all_symbols)),
  sprintf("const std::size_t kDataSize = %d;", length(bytes)),
  "const unsigned char kData[] = {", block(bytes), "};",
  "",
  "} // namespace model",
  "} // namespace mojibake",
  "} // namespace lorvane")
output <- if (length(commandArgs(TRUE)) > 0) commandArgs(TRUE)[1] else file.path("src", "mojibake_model.cpp")
writeLines(out, output)
cat(sprintf("%d letters (%d below U+3000), %d pairs kept of %d, %d triples kept of %d, from %d symbols; %d bytes\n",
            length(letters_seen), small, sum(kept), length(pair_keys), sum(triple_kept),
            length(triple_keys), length(all_symbols), length(bytes)))
