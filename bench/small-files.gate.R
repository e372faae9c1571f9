# Compares toUTF8File()'s judged charset of two builds of Lorvane (say
# main's and a branch's) on (a) the small files of bench/small-files.R and
# (b) the package's texts in every charset they encode, as files of about
# 0.3 to 8 KB (the texts bench/detect-files.R uses, cut into pieces from the
# start and from the middle), with the sample files of inst/extdata. For
# each file whose charset changed it says which build's charset decodes the
# file to the text written.
#
#   Rscript bench/small-files.gate.R /tmp/lib-main /tmp/lib-mine
#
# Writes bench/small-files.gate.md.

libs <- commandArgs(TRUE)
stopifnot(length(libs) == 2)
work <- tempfile("lorvane-gate-")
dir.create(work)
on.exit(unlink(work, recursive = TRUE), add = TRUE)

# ---- the files, built by the first library's Lorvane ------------------------
.libPaths(c(libs[1], .libPaths()))
suppressPackageStartupMessages(library(Lorvane))
source(file.path("bench", "common.R"))
set.seed(20270127)
src <- readLines(file.path("bench", "small-files.R"))
eval(parse(text = src[grep("^make_files <-", src):(grep("^files <- make_files", src) - 1)]))
small <- make_files(file.path(work, "small"), as.integer(Sys.getenv("LORVANE_BENCH_FILES", "5000")))
small$texts <- NULL

detect_src <- readLines(file.path("bench", "detect-files.R"))
eval(parse(text = detect_src[grep("^source\\(file.path\\(\"tools\", \"column-texts.R\"", detect_src):
                               (grep("^english <- charToRaw", detect_src) - 1)]))
dir.create(file.path(work, "texts"))
rows <- list()
add <- function(path, charset, text) {
  rows[[length(rows) + 1]] <<- data.frame(path = path, charset = charset, text = text,
                                          stringsAsFactors = FALSE)
}
for (name in names(texts)) {
  language <- sub("^.*/", "", name)
  lines <- strsplit(texts[[name]], "\n")[[1]]
  for (charset in c("UTF-8", charsets[[language]])) {
    encoded <- iconv(lines, "UTF-8", charset, toRaw = TRUE)
    if (any(vapply(encoded, is.null, TRUE))) next
    ends <- cumsum(vapply(encoded, length, 1L) + 1L)
    for (start in unique(c(1, max(1, length(lines) %/% 2)))) {
      for (size in c(300, 800, 2000, 4000, 8000)) {
        before <- if (start > 1) ends[start - 1] else 0
        take <- which(ends - before <= size & seq_along(ends) >= start)
        if (!length(take)) take <- start
        text <- paste(lines[take], collapse = "\n")
        path <- file.path(work, "texts", sprintf("%s.%s.%d.%d.txt", gsub("/", "_", name),
                                                 charset, start, size))
        writeBin(iconv(text, "UTF-8", charset, toRaw = TRUE)[[1]], path)
        add(path, charset, text)
      }
    }
  }
}
for (k in seq_len(nrow(samples))) {
  path <- file.path(work, "texts", paste0("extdata.", samples$file[k]))
  file.copy(file.path(extdata, samples$file[k]), path)
  add(path, samples$charset[k], samples$utf8[k])
}
texts_set <- do.call(rbind, rows)
texts_set <- texts_set[!duplicated(texts_set$path), ]

paths <- c(small$paths, texts_set$path)
written <- c(small$charsets, texts_set$charset)
set <- rep(c("small files", "texts"), c(length(small$paths), nrow(texts_set)))
wanted <- c(vapply(small$paths, function(p) {
  iconv(list(readBin(p, "raw", file.size(p))), written[match(p, paths)], "UTF-8")[[1]]
}, "", USE.NAMES = FALSE), texts_set$text)
saveRDS(paths, file.path(work, "paths.rds"))

# ---- each build judges them, in a child process of its own ------------------
judged <- lapply(seq_along(libs), function(i) {
  result <- file.path(work, sprintf("judged-%d.rds", i))
  script <- file.path(work, sprintf("judge-%d.R", i))
  writeLines(c(
    sprintf(".libPaths(c(%s, .libPaths()))", deparse(libs[i])),
    "suppressPackageStartupMessages(library(Lorvane))",
    sprintf("paths <- readRDS(%s)", deparse(file.path(work, "paths.rds"))),
    sprintf("outs <- file.path(%s, sprintf('o%%05d', seq_along(paths)))",
            deparse(file.path(work, sprintf("out-%d", i)))),
    "dir.create(dirname(outs[1]))",
    "r <- toUTF8File(paths, outs, overwrite = TRUE, threads = 1)",
    sprintf("saveRDS(attr(r, 'from'), %s)", deparse(result))), script)
  status <- system2(file.path(R.home("bin"), "Rscript"), script)
  if (status != 0) stop("the build in ", libs[i], " could not judge the files")
  readRDS(result)
})

decodes_right <- function(k, charset) {
  if (is.na(charset)) return(FALSE)
  got <- tryCatch(iconv(list(readBin(paths[k], "raw", file.size(paths[k]))), charset, "UTF-8")[[1]],
                  error = function(e) NA_character_)
  !is.na(got) && identical(sub("^\ufeff", "", got), wanted[k])
}
changed <- which(!mapply(identical, judged[[1]], judged[[2]]))
right <- lapply(1:2, function(i) vapply(seq_along(paths), function(k) decodes_right(k, judged[[i]][k]), TRUE))
kinds <- table(factor(paste(ifelse(right[[1]][changed], "right", "wrong"), "->",
                            ifelse(right[[2]][changed], "right", "wrong")),
                      c("right -> right", "wrong -> right", "wrong -> wrong", "right -> wrong")))
pairs <- if (length(changed)) {
  table(paste(set[changed], written[changed], judged[[1]][changed], judged[[2]][changed],
              ifelse(right[[1]][changed], "right", "wrong"), ifelse(right[[2]][changed], "right", "wrong"),
              sep = " | "))
} else table(character())

md <- c(
  machine_description(), "",
  sprintf(paste("toUTF8File()'s judged charset (one thread), build A: `%s`, build B: `%s`, on",
                "%s small files (bench/small-files.R) and %s files of the package's texts",
                "(%d charsets, %s to %s bytes). A charset is right when it decodes the file",
                "to the text written."),
          libs[1], libs[2], format(sum(set == "small files"), big.mark = ","),
          format(sum(set == "texts"), big.mark = ","), length(unique(texts_set$charset)),
          min(file.size(texts_set$path)), max(file.size(texts_set$path))), "",
  "| set | files | right, A | right, B | charset changed |", "|---|---:|---:|---:|---:|",
  vapply(unique(set), function(s) sprintf("| %s | %s | %s | %s | %s |", s, format(sum(set == s), big.mark = ","),
         format(sum(right[[1]][set == s]), big.mark = ","), format(sum(right[[2]][set == s]), big.mark = ","),
         sum(set[changed] == s)), ""), "",
  "| change (A -> B) | files |", "|---|---:|",
  sprintf("| %s | %d |", names(kinds), as.vector(kinds)), "",
  "| set | written | A | B | A | B | files |", "|---|---|---|---|---|---|---:|",
  if (length(pairs)) sprintf("| %s | %d |", names(pairs), as.vector(pairs)))
writeLines(md, file.path("bench", "small-files.gate.md"))
writeLines(md)
