# Writes the charset tables into src/mojibake.cpp, between the lines
# "// BEGIN TABLES" and "// END TABLES": for each single-byte
# charset whose wrong decoding of UTF-8 fixMojibake() undoes, the Unicode
# code point of each byte 0x80 to 0xFF (0 where the charset leaves the byte
# undefined). The code points come from this platform's iconv(); the
# tables are checked in, so the build needs no converter.
# Run from the package root:  Rscript tools/make-mojibake-tables.R

charsets <- c(
  "WINDOWS-1252", "WINDOWS-1250", "WINDOWS-1251", "KOI8-R",
  "MACINTOSH", "CP437", "WINDOWS-1254"
)

code_points <- function(charset) {
  vapply(0x80:0xff, function(b) {
    s <- iconv(list(as.raw(b)), charset, "UTF-8")
    if (is.na(s)) 0L else utf8ToInt(s)
  }, 0L)
}

lines <- c(
  "// Written by tools/make-mojibake-tables.R from iconv(): do not edit.",
  "// Code point of each byte 0x80..0xFF; 0 marks a byte the charset leaves",
  "// undefined.",
  sprintf("constexpr int kCharsetCount = %d;", length(charsets)),
  "constexpr const char* kCharsetNames[kCharsetCount] = {",
  paste0("    ", paste0('"', charsets, '"', collapse = ", ")),
  "};",
  "constexpr std::uint16_t kHighHalf[kCharsetCount][128] = {"
)
for (charset in charsets) {
  cp <- code_points(charset)
  if (any(cp > 0xffff)) stop(charset, " maps a byte beyond the BMP")
  hex <- sprintf("0x%04X", cp)
  rows <- vapply(split(hex, rep(1:16, each = 8)), paste, "", collapse = ", ")
  lines <- c(lines, sprintf("    { // %s", charset),
             paste0("        ", rows, ","), "    },")
}
lines <- c(lines, "};")
path <- "src/mojibake.cpp"
source_lines <- readLines(path, encoding = "UTF-8")
begin <- grep("^// BEGIN TABLES$", source_lines)
end <- grep("^// END TABLES$", source_lines)
stopifnot(length(begin) == 1L, length(end) == 1L, begin < end)
writeLines(c(source_lines[seq_len(begin)], lines, source_lines[end:length(source_lines)]),
           path, useBytes = TRUE)
