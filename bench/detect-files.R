# Benchmarks how much of a file detectFileEncoding() reads by default: a
# large file named by default against read whole, the default's answers
# against the whole file's on texts of many languages in many charsets,
# and one and four threads against stringi as users call it on files of
# 2 KB, 50 KB and 1 MB. Every ratio is against a time measured in the same
# process, in interleaved rounds.
#
#   Rscript bench/detect-files.R                      # from the package root
#   LORVANE_BENCH_GB=0.2 Rscript bench/detect-files.R  # a smaller large file
#
# Writes bench/detect-files.md. Needs the installed Lorvane and stringi.

suppressPackageStartupMessages({
  library(Lorvane)
  library(stringi)
  library(bench)
})
source(file.path("bench", "common.R"))
gigabytes <- as.numeric(Sys.getenv("LORVANE_BENCH_GB", "1"))
work <- tempfile("lorvane-detect-files-")
dir.create(work)
on.exit(unlink(work, recursive = TRUE), add = TRUE)
set.seed(20261225)
fmt <- function(x, digits = 3) formatC(x, format = "f", digits = digits, big.mark = ",")
seconds_of <- function(f) { start <- hires_time(); f(); hires_time() - start }

# ---- a large file: named by default, and read whole -------------------------
# Russian in WINDOWS-1251 with numbers, as a CSV export: 1 MiB repeated.
k <- which(samples$charset == "WINDOWS-1251")[1]
block <- iconv(paste(rep(paste(samples$tokens[[k]], collapse = " "), 2^20 / 2000)[1:400],
                     collapse = "\n"), "UTF-8", "WINDOWS-1251", toRaw = TRUE)[[1]]
large <- file.path(work, "large.csv")
con <- file(large, "wb")
for (i in seq_len(ceiling(gigabytes * 1e9 / length(block)))) writeBin(block, con)
close(con)
invisible(detectFileEncoding(large)) # into the page cache
default_s <- median(vapply(1:5, function(i) seconds_of(function() detectFileEncoding(large)), 0))
default_answer <- detectFileEncoding(large)
whole_s <- seconds_of(function() whole_answer <<- detectFileEncoding(large, bytes = Inf))
large_ratio <- default_s / whole_s

# ---- accuracy: the default against the whole file ---------------------------
source(file.path("tools", "column-texts.R"), encoding = "UTF-8")
source(file.path("tools", "make-mojibake-model-text.R"), encoding = "UTF-8")
charsets <- list(french = c("WINDOWS-1252", "ISO-8859-1"), german = c("ISO-8859-15", "WINDOWS-1252"),
                 spanish = "ISO-8859-1", danish = "ISO-8859-1", italian = "WINDOWS-1252",
                 swedish = "ISO-8859-1", finnish = "WINDOWS-1252",
                 polish = c("WINDOWS-1250", "ISO-8859-2"), czech = c("WINDOWS-1250", "IBM852", "ISO-8859-2"),
                 slovak = c("WINDOWS-1250", "ISO-8859-2"), slovenian = "WINDOWS-1250",
                 croatian = "ISO-8859-2", hungarian = c("ISO-8859-2", "WINDOWS-1250", "MAC-CENTRALEUROPE"),
                 romanian = "ISO-8859-16", esperanto = "ISO-8859-3",
                 lithuanian = c("ISO-8859-13", "WINDOWS-1257"), latvian = "WINDOWS-1257",
                 estonian = "ISO-8859-13", vietnamese = c("WINDOWS-1258", "VISCII"),
                 russian = c("WINDOWS-1251", "KOI8-R", "IBM866", "MAC-CYRILLIC", "ISO-8859-5"),
                 bulgarian = c("WINDOWS-1251", "ISO-8859-5", "IBM855"), ukrainian = "WINDOWS-1251",
                 belarusian = "WINDOWS-1251", serbian = c("WINDOWS-1251", "ISO-8859-5"),
                 macedonian = "WINDOWS-1251", greek = c("ISO-8859-7", "WINDOWS-1253"),
                 hebrew = c("ISO-8859-8", "WINDOWS-1255"), turkish = c("ISO-8859-9", "WINDOWS-1254"),
                 arabic = c("WINDOWS-1256", "ISO-8859-6"), persian = "WINDOWS-1256", thai = "TIS-620",
                 japanese = c("SHIFT_JIS", "EUC-JP", "ISO-2022-JP"),
                 chinese_simplified = "GB18030", chinese = "GB18030",
                 chinese_traditional = c("BIG5", "EUC-TW"), korean = c("UHC", "EUC-KR"))
texts <- c(setNames(column_texts, paste0("column/", names(column_texts))),
           setNames(lapply(model_text, paste, collapse = "\n"), paste0("model/", names(model_text))))
english <- charToRaw(paste(rep(paste(model_text$english, collapse = "\n"), 400), collapse = "\n"))
corpus <- data.frame(path = character(), set = character(), text = character(),
                     charset = character(), stringsAsFactors = FALSE)
for (name in names(texts)) {
  language <- sub("^.*/", "", name)
  for (charset in c("UTF-8", charsets[[language]])) {
    bytes <- iconv(texts[[name]], "UTF-8", charset, toRaw = TRUE)[[1]]
    if (is.null(bytes)) next
    base <- file.path(work, paste0(gsub("/", "_", name), ".", charset))
    files <- list(`a few KB` = bytes,
                  `repeated past 256 KB` = rep(bytes, ceiling(262145 / length(bytes))),
                  `after 100 KB of English` = c(english[1:1e5], charToRaw("\n"), bytes))
    for (set in names(files)) {
      path <- paste0(base, ".", match(set, names(files)), ".txt")
      writeBin(files[[set]], path)
      corpus[nrow(corpus) + 1, ] <- list(path, set, name, charset)
    }
  }
}
corpus$default <- detectFileEncoding(corpus$path)
corpus$whole <- detectFileEncoding(corpus$path, bytes = Inf)
accuracy <- do.call(rbind, lapply(split(corpus, factor(corpus$set, unique(corpus$set))), function(d)
  data.frame(set = d$set[1], files = nrow(d), equal = sum(d$default == d$whole))))
differ <- corpus[corpus$default != corpus$whole, ]

# ---- against stringi as users call it ---------------------------------------
stringi_files <- function(paths) {
  vapply(stri_enc_detect(lapply(paths, function(p) readBin(p, "raw", file.size(p)))),
         function(g) if (NROW(g)) g$Encoding[1] else NA_character_, "")
}
sizes <- c(`2 KB` = 2048, `50 KB` = 51200, `1 MB` = 2^20)
counts <- c(`2 KB` = 2000, `50 KB` = 600, `1 MB` = 150)
limits <- c(`2 KB` = 1.0, `50 KB` = 1.5, `1 MB` = 1.0)
peer_rows <- list()
for (size in names(sizes)) {
  paths <- file.path(work, sprintf("peer-%s-%04d.txt", sub(" ", "", size), seq_len(counts[[size]])))
  for (p in paths) writeBin(charToRaw(random_document(sizes[[size]])), p)
  fns <- list(one = function(x) detectFileEncoding(x),
              four = function(x) detectFileEncoding(x, threads = 4),
              stringi = stringi_files)
  for (f in fns) f(paths) # warm up, and into the page cache
  times <- time_interleaved(fns, paths, rounds = 5)
  peer_rows[[size]] <- data.frame(size = size, files = length(paths),
                                  one = times[["one"]], four = times[["four"]],
                                  stringi = times[["stringi"]])
}
peers <- do.call(rbind, peer_rows)

# ---- report ------------------------------------------------------------------
targets <- c(
  sprintf("| %s GB file: default <= 0.02 x whole, same answer | %s (%s) | %s |", fmt(gigabytes, 1),
          fmt(large_ratio, 5), if (identical(default_answer, whole_answer)) "same" else "**different**",
          if (large_ratio <= 0.02 && identical(default_answer, whole_answer)) "yes" else "**no**"),
  vapply(seq_len(2), function(i) {
    a <- accuracy[i, ]
    sprintf("| %s: default = whole on all but 1 in 412 | %d of %d | %s |", a$set, a$equal, a$files,
            if (a$files - a$equal <= max(1, floor(a$files / 412))) "yes" else "**no**")
  }, ""),
  vapply(seq_len(nrow(peers)), function(i) {
    r <- peers[i, ]
    c(sprintf("| %s files, one thread: <= %.1f x stringi | %s | %s |", r$size, limits[[r$size]],
              fmt(r$one / r$stringi), if (r$one / r$stringi <= limits[[r$size]]) "yes" else "**no**"),
      sprintf("| %s files, 4 threads: ahead of stringi | %s | %s |", r$size, fmt(r$four / r$stringi),
              if (r$four < r$stringi) "yes" else "**no**"))
  }, character(2)))
md <- c(
  "# How much of a file detectFileEncoding() reads",
  "",
  sprintf("Machine: %s.", machine_description()),
  "",
  "## A large file",
  "",
  sprintf(paste("A %s GB WINDOWS-1251 CSV-like file (%s bytes) in the page cache: the default (`bytes = NULL`,",
                "median of 5 calls) took %s s and named it %s; `bytes = Inf` took %s s and named it %s;",
                "ratio %s."),
          fmt(gigabytes, 1), format(file.size(large), big.mark = ","), fmt(default_s, 4), default_answer,
          fmt(whole_s, 1), whole_answer, fmt(large_ratio, 5)),
  "",
  "## The default against the whole file",
  "",
  "Texts of tools/column-texts.R and tools/make-mojibake-model-text.R in every charset of the table that encodes them (and UTF-8), as files of a few KB, repeated past 256 KB, and after 100 KB of English.",
  "",
  "| set | files | default = whole |", "|---|---:|---:|",
  sprintf("| %s | %d | %d |", accuracy$set, accuracy$files, accuracy$equal),
  "",
  if (nrow(differ)) c("Where they differ (charset written: whole file -> default):", "",
                      sprintf("- %s, %s, %s: %s -> %s", differ$set, differ$text, differ$charset,
                              differ$whole, differ$default), ""),
  "## Against stringi as users call it",
  "",
  "Files of random text of the sample languages in their charsets; stringi: `readBin()` of each file, then `stri_enc_detect()` on the list, first guess. Seconds per call on all the files, medians of 5 interleaved rounds.",
  "",
  "| files | count | Lorvane, 1 thread | Lorvane, 4 threads | stringi | 1 thread / stringi | 4 threads / stringi |",
  "|---|---:|---:|---:|---:|---:|---:|",
  sprintf("| %s | %d | %s | %s | %s | %s | %s |", peers$size, peers$files, fmt(peers$one, 4),
          fmt(peers$four, 4), fmt(peers$stringi, 4), fmt(peers$one / peers$stringi),
          fmt(peers$four / peers$stringi)),
  "",
  "## Targets", "", "| target | measured | met |", "|---|---:|---|", targets)
writeLines(enc2utf8(md), file.path("bench", "detect-files.md"), useBytes = TRUE)
writeLines(md)
