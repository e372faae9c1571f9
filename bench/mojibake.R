# Measures fixMojibake(): the share of each kind of mojibake it repairs
# exactly, the clean values it changes, and its cost on clean columns
# against validUTF8() on the same vector. The texts are the package's
# fixtures (tests/testthat/fixtures/mojibake-*), made into each kind by
# tests/testthat/fixtures/mojibake-kinds.R, as the tests do.
#
#   Rscript bench/mojibake.R        # from the package root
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
             naive = sum(naive(x$input) == x$expected))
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
  use <- if (n < 1e6) pools[1:2] else pools
  do.call(rbind, lapply(names(use), function(name) {
    x <- sample(use[[name]], n, replace = TRUE)
    stopifnot(identical(fixMojibake(x), x))
    t <- time_pair(x)
    data.frame(column = name, values = format(n, big.mark = ",", scientific = FALSE),
               validUTF8_ms = 1000 * t[["validUTF8"]], fixMojibake_ms = 1000 * t[["fixMojibake"]])
  }))
}))
cost$ratio <- cost$fixMojibake_ms / cost$validUTF8_ms

# ---- report -----------------------------------------------------------------
md <- c("# fixMojibake(): repaired share, clean values changed, cost", "",
        "Written by `Rscript bench/mojibake.R` from the fixture texts (three sentences in",
        sprintf("each of %d languages, and %d clean look-alikes), made into each kind by",
                length(unique(sentences$language)), length(lookalikes)),
        "`tests/testthat/fixtures/mojibake-kinds.R`. *Repaired* means the result equals the",
        "text as written; *naive* is the repair the issue measured (re-encode the whole",
        "value to one of six charsets, keep it if valid UTF-8 and shorter).", "",
        "## By group", "",
        "| group | values | repaired | naive |", "|---|---:|---:|---:|")
for (g in unique(repair$group)) {
  r <- repair[repair$group == g, ]
  md <- c(md, sprintf("| %s | %d | %s | %s |", g, sum(r$values),
                      pct(sum(r$repaired), sum(r$values)), pct(sum(r$naive), sum(r$values))))
}
md <- c(md, "", "## Held out", "",
        sprintf("The same kinds made from %d sentences in %d languages written after the rule was",
                nrow(holdout), length(unique(holdout$language))),
        "tuned on the ones above (`mojibake-holdout.tsv`), and their clean forms.", "",
        "| group | values | repaired | naive |", "|---|---:|---:|---:|")
for (g in unique(held_rows$group)) {
  r <- held_rows[held_rows$group == g, ]
  md <- c(md, sprintf("| %s | %d | %s | %s |", g, sum(r$values),
                      pct(sum(r$repaired), sum(r$values)), pct(sum(r$naive), sum(r$values))))
}
md <- c(md, "", "| clean kind | values | changed |", "|---|---:|---:|",
        sprintf("| %s | %d | %d |", names(held_clean), lengths(held_clean), held_changed))
md <- c(md, "", "## By kind", "",
        "| kind | values | repaired | naive | changed, but not to the text as written |",
        "|---|---:|---:|---:|---:|",
        sprintf("| %s | %d | %s | %s | %d |", repair$kind, repair$values,
                pct(repair$repaired, repair$values), pct(repair$naive, repair$values),
                repair$changed_wrongly),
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
        "", "In the other scripts almost every line loses a byte whose possible values all give",
        "a letter that fits (Cyrillic с/э/я, Greek ρ/ύ, Hebrew א/ם, Devanagari, Thai, CJK,",
        "Vietnamese tones); such a run is left as it is rather than guessed.",
        "", "## Clean text", "",
        "| kind | values | changed | returned as the same string | naive: changed |",
        "|---|---:|---:|---:|---:|",
        sprintf("| %s | %d | %d | %d | %d |", clean_rows$kind, clean_rows$values,
                clean_rows$changed, clean_rows$same_strings, clean_rows$naive_changed),
        "", "## Cost on clean columns", "",
        sprintf("Median of 7 interleaved timings, each over at least 2e6 values; R %s, %s.",
                paste(R.version$major, R.version$minor, sep = "."), R.version$platform),
        "ASCII: words and 20-character fields of English, Dutch and Welsh sentences;",
        "non-ASCII: 20-character fields (that hold a non-ASCII character) of all the",
        "sentences, or of the languages of one script.", "",
        "| column | values | validUTF8() ms | fixMojibake() ms | ratio |", "|---|---:|---:|---:|---:|",
        sprintf("| %s | %s | %.1f | %.1f | %.2f |", cost$column, cost$values,
                cost$validUTF8_ms, cost$fixMojibake_ms, cost$ratio))
writeLines(md, "bench/mojibake.md")
cat(md, sep = "\n")
