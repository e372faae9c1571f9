# Measures the rule toUTF8() applies before detection: bytes that are valid
# UTF-8 and hold a non-ASCII byte are taken as UTF-8. On the sample texts
# and on short fragments of them (cut at character boundaries of the text
# they were written from), it counts how often the rule changes the charset
# detection alone would use, and whether each changed answer was right.
#
#   Rscript bench/utf8-rule.R        # from the package root
#
# Writes bench/utf8-rule.md.
suppressPackageStartupMessages(library(Lorvane))
set.seed(9)
extdata <- system.file("extdata", package = "Lorvane")
samples <- read.csv(file.path(extdata, "samples.csv"), stringsAsFactors = FALSE)
samples$bytes <- lapply(file.path(extdata, samples$file),
                        function(p) readBin(p, "raw", file.size(p)))
samples$utf8 <- mapply(function(b, cs) iconv(list(b), cs, "UTF-8"),
                       samples$bytes, samples$charset)

# Fragments of n characters of each sample, in the sample's own charset.
fragments <- function(n) {
  do.call(rbind, lapply(seq_len(nrow(samples)), function(k) {
    chars <- strsplit(samples$utf8[k], "")[[1]]
    starts <- seq(1, length(chars) - n + 1, by = max(1, n %/% 2))
    text <- vapply(starts, function(i) paste(chars[i:(i + n - 1)], collapse = ""), "")
    data.frame(charset = samples$charset[k], utf8 = text,
               bytes = I(iconv(text, "UTF-8", samples$charset[k], toRaw = TRUE)),
               stringsAsFactors = FALSE)
  }))
}
sets <- list("whole samples" = data.frame(charset = samples$charset,
                                          utf8 = samples$utf8,
                                          bytes = I(samples$bytes),
                                          stringsAsFactors = FALSE))
for (n in c(40, 12, 6)) sets[[sprintf("fragments of %d characters", n)]] <- fragments(n)

is_valid_nonascii <- function(b) any(b > as.raw(0x7f)) && validUTF8(rawToChar(b))
rows <- lapply(names(sets), function(name) {
  set <- sets[[name]]
  detected <- detectRawEncoding(set$bytes)
  ruled <- vapply(set$bytes, is_valid_nonascii, NA)
  # Right means: converting with the charset gives the text written.
  right <- function(cs) mapply(function(b, c, t) {
    isTRUE(nzchar(c)) && identical(suppressWarnings(toUTF8(list(b), from = c)), t)
  }, set$bytes, cs, set$utf8)
  with_rule <- ifelse(ruled, "UTF-8", detected)
  changed <- with_rule != detected
  right_before <- right(detected)
  right_after <- right(with_rule)
  data.frame(set = name, texts = nrow(set), changed = sum(changed),
             wrong_to_right = sum(changed & !right_before & right_after),
             right_to_wrong = sum(changed & right_before & !right_after),
             right_without = sum(right_before), right_with = sum(right_after))
})
table <- do.call(rbind, rows)
md <- c("| texts | count | answers the rule changes | wrong made right | right made wrong | right without the rule | right with it |",
        "|---|---:|---:|---:|---:|---:|---:|",
        sprintf("| %s | %d | %d | %d | %d | %d | %d |", table$set, table$texts,
                table$changed, table$wrong_to_right, table$right_to_wrong,
                table$right_without, table$right_with))
writeLines(md, "bench/utf8-rule.md")
cat(md, sep = "\n")
if (any(table$right_to_wrong > 0)) quit(status = 1)
