# Writes text in every charset the detector names (and in those it mixes
# them up with), judges the bytes with detectRawEncoding(), and compares
# toUTF8() and plain iconv() with the detected name against the text
# written. Texts with the characters where converters differ (a Windows
# path in Japanese, typographic quotes and the euro in "Latin-1" text, the
# Thai ellipsis, HZ) are added to the sample sentences.
#
#   Rscript tools/check-conversion.R     # from the package root
suppressPackageStartupMessages(library(Lorvane))
dir <- "tools"
src <- parse(file.path(dir, "make-samples.R"))
env <- new.env(); eval(src[[1]], env); texts <- env$texts
texts$vietnamese <- "Hôm qua tôi đi chợ với mẹ. Chúng tôi mua rau, cá và trái cây tươi. Trời mưa rất to nên chúng tôi phải trú mưa ở một quán cà phê nhỏ bên đường."
texts$arabic <- "ذهبنا أمس إلى السوق القديم في المدينة واشترينا الخبز والجبن والزيتون. كان الجو جميلا وجلسنا في مقهى صغير قرب البحر."
texts$japanese_path <- "保存先は C:\\データ\\報告書 です。ファイル名に ~ を使わないでください。次の会議は来週の月曜日です。"
texts$latin1_quotes <- "Le menu du jour coûte 12 € : « crème brûlée » et “café” inclus, service compris."
texts$thai_ellipsis <- paste0(texts$thai, "…")
texts$hz <- texts$chinese_simplified
cases <- list(japanese_path = c("CP932"), latin1_quotes = c("WINDOWS-1252"),
  thai_ellipsis = c("CP874"), english = "ASCII", german = c("UTF-8", "WINDOWS-1252", "ISO-8859-1", "ISO-8859-15", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"),
  french = c("WINDOWS-1252", "ISO-8859-15"),
  polish = c("ISO-8859-2", "WINDOWS-1250", "IBM852", "MAC-CENTRALEUROPE", "ISO-8859-13", "ISO-8859-16"),
  russian = c("WINDOWS-1251", "KOI8-R", "ISO-8859-5", "IBM866", "IBM855", "MAC-CYRILLIC", "UTF-8"),
  bulgarian = c("WINDOWS-1251", "ISO-8859-5"), greek = c("ISO-8859-7", "WINDOWS-1253"),
  hebrew = c("ISO-8859-8", "WINDOWS-1255"), turkish = c("ISO-8859-9", "WINDOWS-1254", "ISO-8859-3"),
  thai = c("TIS-620", "CP874", "ISO-8859-11"), vietnamese = c("WINDOWS-1258", "VISCII", "UTF-8"),
  arabic = c("ISO-8859-6", "WINDOWS-1256"),
  japanese = c("SHIFT_JIS", "CP932", "EUC-JP", "ISO-2022-JP"), chinese_simplified = c("GB18030", "GB2312", "ISO-2022-CN"),
  hz = "HZ-GB-2312", chinese_traditional = c("BIG5", "CP950", "EUC-TW"), korean = c("EUC-KR", "CP949", "ISO-2022-KR"))
# HZ: GB2312 pairs without their high bit between "~{" and "~}".
hz_bytes <- function(text) {
  gb <- as.integer(iconv(text, "UTF-8", "GB2312", toRaw = TRUE)[[1]])
  out <- integer(); in_gb <- FALSE; i <- 1
  while (i <= length(gb)) {
    if (gb[i] >= 0x80) {
      if (!in_gb) out <- c(out, 0x7e, 0x7b)
      in_gb <- TRUE
      out <- c(out, gb[i] - 0x80, gb[i + 1] - 0x80); i <- i + 2
    } else {
      if (in_gb) out <- c(out, 0x7e, 0x7d)
      in_gb <- FALSE
      out <- c(out, gb[i]); i <- i + 1
    }
  }
  if (in_gb) out <- c(out, 0x7e, 0x7d)
  as.raw(out)
}
rows <- list()
for (lang in names(cases)) for (cs in cases[[lang]]) {
  b <- if (lang == "hz") hz_bytes(texts[[lang]]) else
    iconv(texts[[lang]], "UTF-8", cs, toRaw = TRUE)[[1]]
  if (is.null(b)) { rows[[length(rows)+1]] <- data.frame(lang, written = cs, detected = "(cannot write)", toUTF8 = NA, iconv = NA); next }
  d <- detectRawEncoding(b)
  t <- suppressWarnings(toUTF8(list(b)))
  p <- tryCatch(iconv(list(b), d, "UTF-8"), error = function(e) NA)
  rows[[length(rows)+1]] <- data.frame(lang, written = cs, detected = d, toUTF8 = identical(t, texts[[lang]]), iconv = identical(p, texts[[lang]]))
}
r <- do.call(rbind, rows); print(r, row.names = FALSE)
cat("toUTF8 right:", sum(r$toUTF8, na.rm = TRUE), "of", sum(!is.na(r$toUTF8)),
    "; plain iconv right:", sum(r$iconv, na.rm = TRUE), "\n")
