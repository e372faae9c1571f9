# Writes the seed corpus of each fuzz target into tools/fuzz/corpus/<target>:
# a few dozen small inputs made from the package's sample texts, in the
# layouts and formats each target reads. Run from the package root after
# changing a target's input format:  Rscript tools/fuzz/make-corpus.R
dir <- file.path("tools", "fuzz", "corpus")
unlink(dir, recursive = TRUE)
samples <- read.csv(file.path("inst", "extdata", "samples.csv"), stringsAsFactors = FALSE)
texts <- lapply(file.path("inst", "extdata", samples$file), function(f) readBin(f, "raw", file.size(f)))
utf8 <- c("caf\u00e9 cr\u00e8me", "\u0432\u0435\u0441\u043d\u0430", "\u6628\u65e5\u306e",
          "Emoji \U0001F600\U0001F680", "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd")
cut <- function(bytes, n = 120) bytes[seq_len(min(length(bytes), n))]
write_seeds <- function(target, seeds) {
  folder <- file.path(dir, target)
  dir.create(folder, recursive = TRUE, showWarnings = FALSE)
  for (k in seq_along(seeds)) {
    writeBin(seeds[[k]], file.path(folder, sprintf("seed-%02d", k)))
  }
}
unicode <- unlist(lapply(utf8, function(t) {
  lapply(c("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", "UTF-16", "UTF-32"),
         function(form) iconv(t, "UTF-8", form, toRaw = TRUE)[[1]])
}), recursive = FALSE)
padding <- list(c(charToRaw("hello"), as.raw(0)), c(as.raw(0), charToRaw("hello")),
                c(charToRaw("hello"), as.raw(0), charToRaw("world")), as.raw(c(0, 0)))
write_seeds("fuzz_unicode_layout", c(unicode, padding, lapply(texts[1:6], cut)))
write_seeds("fuzz_plain_ascii", c(lapply(texts, cut),
  list(charToRaw("a~{b"), charToRaw("~~{"), charToRaw(strrep("plain text ", 8)),
       as.raw(c(0x1b, 0x24, 0x42)), charToRaw(strrep("x", 40)))))
hz <- c("~{<:Ky2;S{#,NpJ)l6HK!#~}Bye.", "a~~b", "line ~\none", "~{VPND~}", "~{VP\nND",
        "~x", "~{~}~{~}", "~\r\nx")
control <- function(...) as.raw(c(...))
write_seeds("fuzz_hz_decoder", c(
  lapply(hz, function(t) c(control(3, 0), charToRaw(t))),
  lapply(hz, function(t) c(control(0, 1), charToRaw(t)))))
# The converter's first control byte picks the charset in this order.
charsets <- c("UTF-8", "WINDOWS-1252", "CP932", "EUC-JP", "ISO-2022-JP", "GB18030", "CP950",
              "CP949", "UTF-16", "UTF-16LE", "UTF-32BE", "WINDOWS-1255", "WINDOWS-1258",
              "HZ", "KOI8-R", "ISO-2022-KR")
in_charset <- function(text, charset) {
  if (charset == "HZ") return(charToRaw("~{<:Ky2;S{#,NpJ)l6HK!#~} ok"))
  bytes <- iconv(text, "UTF-8", charset, toRaw = TRUE)[[1]]
  if (is.null(bytes)) iconv(text, "UTF-8", charset, toRaw = TRUE, sub = "?")[[1]] else bytes
}
converter <- list()
for (k in seq_along(charsets)) {
  for (text in utf8[c(1, 3, 4)]) {
    converter[[length(converter) + 1]] <- c(control(k - 1, length(converter) %% 3, 7),
                                            in_charset(text, charsets[k]))
  }
}
converter <- c(converter, list(c(control(0, 1, 1), charToRaw("caf\xc3\xa9 \xff \xf9\xa6\xb2\xa9\x85 \xe9")),
                               c(control(2, 0, 3), as.raw(c(0x82, 0xa0, 0x82)))))
write_seeds("fuzz_converter", converter)
packed <- function(bytes, type) {
  path <- tempfile()
  con <- switch(type, gzip = gzfile(path, "wb"), bzip2 = bzfile(path, "wb"), xz = xzfile(path, "wb"))
  writeBin(bytes, con)
  close(con)
  readBin(path, "raw", file.size(path))
}
files <- list()
for (bytes in texts[c(3, 7, 14, 16)]) {
  for (type in c("gzip", "bzip2", "xz")) {
    whole <- packed(bytes, type)
    files[[length(files) + 1]] <- c(control(length(files)), whole)
    files[[length(files) + 1]] <- c(control(7), whole[seq_len(length(whole) %/% 2)])
  }
  files[[length(files) + 1]] <- c(control(5), cut(bytes))
}
gz <- packed(texts[[3]], "gzip")
files <- c(files, list(c(control(1), gz, gz), c(control(2), gz, raw(4))))
write_seeds("fuzz_file_bytes", files)

# Mojibake of every charset the repair knows, clean look-alikes, and
# bytes that are no UTF-8.
wrong <- function(text, charset) iconv(text, charset, "UTF-8", toRaw = TRUE)[[1]]
mojibake <- list()
for (text in utf8) {
  for (charset in c("WINDOWS-1252", "WINDOWS-1250", "WINDOWS-1251", "KOI8-R", "MACINTOSH", "CP437")) {
    bytes <- wrong(text, charset)
    if (!is.null(bytes)) mojibake[[length(mojibake) + 1]] <- bytes
  }
}
mojibake <- c(mojibake, list(charToRaw(enc2utf8("N\u00c3O, S\u00e3o Paulo")),
                             as.raw(c(0xc3, 0x83, 0x20, 0x61)), as.raw(c(0xff, 0xc3))))
write_seeds("fuzz_mojibake", mojibake)
