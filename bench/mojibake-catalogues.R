# Probes fixMojibake() on real text it was never tuned on: the message
# catalogues of this system (/usr/share/locale, R's own left out: the
# bench/mojibake.R measure reads those) and its translated man pages
# (/usr/share/man/<lang>/). From their clean lines it makes each kind of
# damage (whole documents, 20-character fields, mixed strings, lossy lines)
# through each charset, and reports the share repaired exactly, the clean
# lines changed, and examples of what failed.
#
#   Rscript bench/mojibake-catalogues.R            # from the package root
#   CATALOGUE_CACHE=/tmp/lines.rds Rscript bench/mojibake-catalogues.R   # keep the read lines
#
# Writes bench/mojibake-catalogues.md (or the path given as the first
# argument). Skips, saying so, when the system has neither catalogues nor
# man pages, or no msgunfmt.
suppressPackageStartupMessages(library(Lorvane))
set.seed(26)
args <- commandArgs(trailingOnly = TRUE)
out_md <- if (length(args) > 0) args[[1]] else file.path("bench", "mojibake-catalogues.md")
source(file.path("tests", "testthat", "fixtures", "mojibake-kinds.R"))
cores <- max(1L, min(3L, parallel::detectCores()))

# ---- clean lines -------------------------------------------------------------

# The translated strings of one catalogue, split into lines: msgstr values
# (with their continuation strings), escapes undone, the header left out.
catalogue_lines <- function(path) {
  po <- suppressWarnings(system2("msgunfmt", c("--no-wrap", shQuote(path)), stdout = TRUE, stderr = FALSE))
  if (length(po) == 0) return(character())
  starts <- grepl("^msg", po)
  group <- cumsum(starts)
  is_str <- grepl("^msgstr", po[starts])[group] & (starts | grepl('^"', po))
  body <- sub('^msgstr(\\[[0-9]+\\])? ', "", po[is_str], useBytes = TRUE)
  body <- sub('^"(.*)"$', "\\1", body, useBytes = TRUE)
  msg <- vapply(split(body, group[is_str]), paste, "", collapse = "")
  msg <- msg[!grepl("Content-Type:|Project-Id-Version:", msg, useBytes = TRUE)]
  lines <- unlist(strsplit(msg, "\\\\n", useBytes = TRUE), use.names = FALSE)
  lines <- gsub("\\\\t", " ", lines, useBytes = TRUE)
  lines <- gsub('\\\\"', '"', lines, useBytes = TRUE)
  lines <- gsub("\\\\\\\\", "\\\\", lines, useBytes = TRUE)
  lines
}

# Roff's named characters that translated pages write for accented
# letters and quotes ("\\(:u" for "\u00fc", "\\(lq"), as the characters.
roff_names <- if (requireNamespace("stringi", quietly = TRUE)) local({
  accents <- c("'" = 0x301, "`" = 0x300, "^" = 0x302, ":" = 0x308, "~" = 0x303, "," = 0x327)
  letters_ <- c(letters, LETTERS)
  grid <- expand.grid(a = names(accents), l = letters_, stringsAsFactors = FALSE)
  composed <- stringi::stri_trans_nfc(paste0(grid$l, vapply(accents[grid$a], intToUtf8, "")))
  keep <- nchar(composed) == 1
  other <- c(ss = "\u00df", aq = "'", Aq = "'", lq = "\u201c", rq = "\u201d", Fo = "\u00ab", Fc = "\u00bb",
             Bq = "\u201e", bq = "\u201a", oq = "\u2018", cq = "\u2019", em = "\u2014", en = "\u2013",
             dq = '"', co = "\u00a9", bu = "\u2022", hy = "-", mu = "\u00d7", de = "\u00b0")
  c(setNames(composed[keep], paste0(grid$a, grid$l)[keep]), other)
})
named_characters <- function(x) {
  if (is.null(roff_names)) return(x)
  for (name in c("\\\\\\(", "\\\\\\[")) {
    found <- unique(unlist(regmatches(x, gregexpr(paste0(name, if (name == "\\\\\\(") "(..)" else "([^]]*)\\]"),
                                                  x, useBytes = TRUE))))
    for (f in found) {
      key <- if (startsWith(f, "\\(")) substr(f, 3, 4) else substr(f, 3, nchar(f) - 1L)
      if (grepl("^u[0-9A-F]{4,5}$", key)) x <- gsub(f, intToUtf8(strtoi(substring(key, 2), 16L)), x, fixed = TRUE, useBytes = TRUE)
      else if (!is.na(roff_names[key])) x <- gsub(f, roff_names[[key]], x, fixed = TRUE, useBytes = TRUE)
    }
  }
  x
}

# The text lines of one man page, its roff markup stripped crudely: request
# lines dropped (the text of font and heading requests kept), font changes,
# named characters and other escapes removed.
man_lines <- function(path) {
  raw <- suppressWarnings(tryCatch(readLines(gzfile(path), warn = FALSE), error = function(e) character()))
  text_requests <- "^[.'](B|I|BR|BI|IB|IR|RB|RI|SH|SS|TP|IP|SM|SB) ?"
  keep <- !grepl("^[.']", raw, useBytes = TRUE) | grepl(text_requests, raw, useBytes = TRUE)
  x <- sub(text_requests, "", raw[keep], useBytes = TRUE)
  x <- sub('\\\\".*$', "", x, useBytes = TRUE)
  x <- gsub("\\\\f(\\[[^]]*\\]|\\(..|.)", "", x, useBytes = TRUE)
  x <- named_characters(gsub("\\*(", "\\(", x, fixed = TRUE, useBytes = TRUE))
  x <- gsub("\\\\\\*?(\\(..|\\[[^]]*\\])", "", x, useBytes = TRUE)
  x <- gsub("\\\\s[-+]?[0-9]", "", x, useBytes = TRUE)
  x <- gsub("\\\\-", "-", x, useBytes = TRUE)
  x <- gsub("\\\\[&|^%:]", "", x, useBytes = TRUE)
  x <- gsub("\\\\[ ~0]", " ", x, useBytes = TRUE)
  x <- gsub("\\\\e", "\\\\", x, useBytes = TRUE)
  x <- gsub('"', "", x, useBytes = TRUE)
  trimws(x)
}

# Lines fit to stand as clean text: valid UTF-8, some letter, none of the
# marks of text that is already damaged (C1 codes, U+FFFD, bytes shown as
# "<e9>").
clean_only <- function(lines) {
  Encoding(lines) <- "UTF-8"
  lines <- lines[validUTF8(lines)]
  lines <- lines[nchar(lines, "bytes") >= 2 & grepl("[[:alpha:]]", lines, perl = TRUE)]
  lines[!grepl("<[0-9a-fA-F]{2}>|[\u0080-\u009f\ufffd]", lines, perl = TRUE)]
}

read_sources <- function() {
  mo <- character()
  if (nzchar(Sys.which("msgunfmt")) && dir.exists("/usr/share/locale")) {
    mo <- list.files("/usr/share/locale", "[.]mo$", recursive = TRUE, full.names = TRUE)
    mo <- mo[!grepl("^R([-_].*)?[.]mo$|^RGui[.]mo$", basename(mo))]
  }
  man_dirs <- list.dirs("/usr/share/man", recursive = FALSE)
  man_dirs <- man_dirs[!grepl("^man", basename(man_dirs))]
  man <- unlist(lapply(man_dirs, list.files, pattern = "[.]gz$", recursive = TRUE, full.names = TRUE))
  sources <- c(mo, man)
  if (length(sources) == 0) return(NULL)
  language <- ifelse(seq_along(sources) <= length(mo), sub("^/usr/share/locale/([^/]+)/.*", "\\1", sources),
                     sub("^/usr/share/man/([^/]+)/.*", "\\1", sources))
  texts <- parallel::mclapply(seq_along(sources), function(i) {
    clean_only(if (i <= length(mo)) catalogue_lines(sources[i]) else man_lines(sources[i]))
  }, mc.cores = cores)
  list(lines = texts, language = language, source = sources,
       kind = rep(c("catalogue", "man page"), c(length(mo), length(man))))
}

cache <- Sys.getenv("CATALOGUE_CACHE")
src <- if (nzchar(cache) && file.exists(cache)) readRDS(cache) else read_sources()
if (is.null(src) || sum(lengths(src$lines)) == 0) {
  message("No message catalogues or translated man pages here (or no msgunfmt): nothing to probe.")
  quit(save = "no")
}
if (nzchar(cache) && !file.exists(cache)) saveRDS(src, cache)

has_non_ascii <- function(x) grepl("[^\001-\177]", x, perl = TRUE)
all_lines <- unique(unlist(src$lines, use.names = FALSE))
non_ascii_lines <- all_lines[has_non_ascii(all_lines)]
# Lines that hold WINDOWS-1252 mojibake already ("Ã©", "Â°", "â€™": a page
# stored twice) stay in the clean count, where their repair shows, but are
# damaged no further: what they should read is not known.
damaged_already <- function(x) grepl("\u00c3[\u0080-\u00bf\u0152\u0153\u0160\u0161\u0178\u017d\u017e\u0192\u02c6\u02dc\u2013-\u203a\u20ac\u2122]|\u00c2[\u00a0-\u00bf]|\u00e2\u20ac", x, perl = TRUE)
already <- sum(damaged_already(non_ascii_lines))
src$lines <- lapply(src$lines, function(l) l[!damaged_already(l)])
non_ascii_lines <- non_ascii_lines[!damaged_already(non_ascii_lines)]

# ---- the damaged kinds -----------------------------------------------------

# Documents: a source's distinct lines joined by newlines, cut to at most
# about 6 KB at a line's end; one per source that holds non-ASCII text.
documents <- unlist(lapply(src$lines, function(l) {
  l <- unique(l)
  if (!any(has_non_ascii(l))) return(NULL)
  keep <- cumsum(nchar(l, "bytes") + 1) <= 6000
  if (!any(keep)) keep[1] <- TRUE
  paste(l[keep], collapse = "\n")
}), use.names = FALSE)
documents <- documents[nchar(documents, "bytes") >= 500]
pick <- function(x, n) x[sort(sample.int(length(x), min(n, length(x))))]
doc_at <- sort(sample.int(length(documents), min(600L, length(documents))))
sample_docs <- documents[doc_at]
fields <- fields_of(pick(non_ascii_lines, 4000L), step = 17L)
fields <- unique(fields[has_non_ascii(fields)])
fields <- pick(fields, 4000L)
# Mixed: six lines of one document, every other one damaged (starting with
# a damaged one or a clean one in turn).
mixed_base <- unlist(lapply(pick(documents, 400L), function(d) {
  l <- strsplit(d, "\n", fixed = TRUE)[[1]]
  l <- l[has_non_ascii(l)]
  if (length(l) < 2) return(NULL)
  paste(l[seq_len(min(6L, length(l)))], collapse = "\n")
}), use.names = FALSE)
alternate <- function(doc, charset, first) {
  l <- strsplit(doc, "\n", fixed = TRUE)[[1]]
  wrong <- seq_along(l) %% 2 == first
  l[wrong] <- decode_layers(l[wrong], charset)
  paste(l, collapse = "\n")
}
lossy_lines <- pick(non_ascii_lines[nchar(non_ascii_lines) <= 300], 3000L)

charsets <- c("WINDOWS-1252", "ISO-8859-1", "WINDOWS-1251", "MACINTOSH", "CP437", "WINDOWS-1252+WINDOWS-1252")
charsets <- charsets[vapply(charsets, charsets_known, TRUE)]

examples <- list()
# Where a result first departs from the text as written: a few characters
# of each around that place.
departure <- function(got, want, input) {
  g <- utf8ToInt(got); w <- utf8ToInt(want)
  n <- min(length(g), length(w))
  at <- which(g[seq_len(n)] != w[seq_len(n)])[1]
  if (is.na(at)) at <- n + 1L
  snip <- function(v) {
    s <- intToUtf8(v[max(1L, at - 12L):min(length(v), at + 14L)])
    gsub("\n", "\u23ce", s, fixed = TRUE)
  }
  sprintf("want `%s` got `%s`%s", snip(w), snip(g), if (identical(got, input)) " (unchanged)" else "")
}
measure <- function(kind, charset, expected, input) {
  keep <- input != expected
  expected <- expected[keep]; input <- input[keep]
  got <- fixMojibake(input)
  ok <- got == expected
  bad <- which(!ok)
  if (length(bad) > 0) {
    show <- bad[seq_len(min(6L, length(bad)))]
    examples[[paste(kind, charset)]] <<- mapply(departure, got[show], expected[show], input[show],
                                                USE.NAMES = FALSE)
  }
  data.frame(kind = kind, charset = charset, values = length(expected), repaired = sum(ok),
             unchanged = sum(!ok & got == input), stringsAsFactors = FALSE)
}
rows <- list()
for (cs in charsets) {
  rows[[length(rows) + 1]] <- measure("documents", cs, sample_docs, decode_layers(sample_docs, cs))
  rows[[length(rows) + 1]] <- measure("fields", cs, fields, decode_layers(fields, cs))
  if (!grepl("+", cs, fixed = TRUE)) {
    mixed_in <- c(vapply(mixed_base, alternate, "", charset = cs, first = 1, USE.NAMES = FALSE),
                  vapply(mixed_base, alternate, "", charset = cs, first = 0, USE.NAMES = FALSE))
    rows[[length(rows) + 1]] <- measure("mixed", cs, rep(mixed_base, 2), mixed_in)
  }
}
how <- rep_len(c("drop", "question", "replacement"), length(lossy_lines))
rows[[length(rows) + 1]] <- measure("lossy", "WINDOWS-1252", lossy_lines, decode_lossy(lossy_lines, how))
result <- do.call(rbind, rows)

# ---- clean text --------------------------------------------------------------
clean_fields <- unique(fields_of(pick(non_ascii_lines, 60000L), step = 23L))
clean_fields <- clean_fields[has_non_ascii(clean_fields)]
changed_lines <- which(fixMojibake(all_lines) != all_lines)
changed_fields <- which(fixMojibake(clean_fields) != clean_fields)
changed_docs <- sum(fixMojibake(sample_docs) != sample_docs)
show_change <- function(x) {
  y <- fixMojibake(x)
  sprintf("`%s` -> `%s`", substr(x, 1, 80), substr(y, 1, 80))
}

# ---- report --------------------------------------------------------------------
pct <- function(a, b) if (b == 0) "-" else sprintf("%.2f%%", 100 * a / b)
groups <- list("pure layers (documents and fields)" = result$kind %in% c("documents", "fields"),
               "mixed strings" = result$kind == "mixed", "lossy lines" = result$kind == "lossy")
md <- c("# fixMojibake() on real text it was never tuned on", "",
        "Written by `Rscript bench/mojibake-catalogues.R` from this system's message catalogues",
        sprintf("(%d `.mo` files under `/usr/share/locale`, R's own left out) and translated man pages",
                sum(src$kind == "catalogue")),
        sprintf("(%d under `/usr/share/man/<lang>/`, roff markup stripped crudely): %s distinct clean",
                sum(src$kind == "man page"), format(length(all_lines), big.mark = ",")),
        sprintf("lines (%s with non-ASCII) in %d languages. Documents are a source's lines joined",
                format(length(non_ascii_lines), big.mark = ","), length(unique(src$language))),
        "(up to 6 KB; a sample), fields 20-character windows with non-ASCII, mixed strings six",
        "lines of a document with every other one damaged, lossy lines WINDOWS-1252 mojibake",
        "whose undefined bytes were dropped or written as `?` or U+FFFD and whose no-break",
        "spaces became spaces. Undefined bytes of a pure layer are kept as C1 code points.",
        sprintf("%d lines that already hold WINDOWS-1252 mojibake (`\u00c3\u00a9`, `\u00e2\u20ac\u2122`) are counted as clean", already),
        "lines (their repair shows below) but not damaged further.", "",
        "## By group", "", "| group | values | repaired |", "|---|---:|---:|")
for (g in names(groups)) {
  r <- result[groups[[g]], ]
  md <- c(md, sprintf("| %s | %d | %s |", g, sum(r$values), pct(sum(r$repaired), sum(r$values))))
}
md <- c(md, sprintf("| clean lines changed | %d of %s (%d of them without mojibake already) | |", length(changed_lines),
                    format(length(all_lines), big.mark = ","), sum(!damaged_already(all_lines[changed_lines]))),
        sprintf("| clean 20-character fields changed | %d of %s | |", length(changed_fields),
                format(length(clean_fields), big.mark = ",")),
        sprintf("| clean documents changed | %d of %d | |", changed_docs, length(sample_docs)),
        "", "## By kind and charset", "",
        "*Unchanged* counts the values left exactly as they were; the rest of the misses were",
        "changed, but not all the way to the text as written.", "",
        "| kind | through | values | repaired | unchanged |", "|---|---|---:|---:|---:|",
        sprintf("| %s | %s | %d | %s | %d |", result$kind, result$charset, result$values,
                mapply(pct, result$repaired, result$values), result$unchanged),
        "", "## Clean lines changed", "")
md <- c(md, if (length(changed_lines) == 0) "None." else
  paste("-", show_change(all_lines[changed_lines[seq_len(min(40L, length(changed_lines)))]])))
if (length(changed_fields) > 0)
  md <- c(md, "", "Fields:", "", paste("-", show_change(clean_fields[changed_fields[seq_len(min(20L, length(changed_fields)))]])))
md <- c(md, "", "## Examples of misses", "",
        "Where each missed value first departs from the text as written (a few per kind).", "")
for (k in names(examples)) md <- c(md, paste0("**", k, "**"), "", paste("-", examples[[k]]), "")
writeLines(md, out_md)
cat(md[seq_len(min(length(md), 60L))], sep = "\n")
