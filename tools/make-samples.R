# Writes the sample texts in inst/extdata from the UTF-8 originals below:
# each text is converted with iconv() to the charset it is meant to show and
# written as raw bytes, with a line per file in samples.csv. Run from the
# package root after changing a text:  Rscript tools/make-samples.R

texts <- list(
  english = "The river was low that summer, and the old ferryman spent his afternoons mending nets on the bank. Children from the village came to watch him work and to ask about the floods he had seen.",
  german = "Im Frühjahr öffnet die kleine Bäckerei an der Straßenecke schon um fünf Uhr. Die Brötchen sind noch warm, wenn die ersten Pendler vorbeikommen, und der Duft zieht bis über die Brücke.",
  french = "L’été dernier, nous avons loué une maison près de la côte bretonne. Le matin, on achetait des crêpes au marché ; le soir, on écoutait la mer depuis la fenêtre de la cuisine. Le loyer coûtait 900 € par semaine, ce qui était raisonnable.",
  polish = "Wczoraj wieczorem sąsiadka przyniosła nam koszyk świeżych jabłek z ogrodu. Żółte liście leżały już na ścieżce, a w powietrzu czuć było zbliżającą się jesień. Dzieci zjadły połowę, zanim zdążyłam upiec szarlotkę.",
  russian = "Вечером мы долго сидели на веранде и слушали, как за рекой лают собаки. Бабушка рассказывала о своём детстве в деревне, о холодных зимах и о том, как они всей семьёй пекли хлеб в большой печи.",
  bulgarian = "Тази сутрин пазарът беше пълен с хора, които купуваха домати, чушки и пресни краставици. Продавачката ни даде по една ябълка за децата и ни пожела хубав ден.",
  greek = "Το καλοκαίρι πηγαίναμε κάθε μέρα στη θάλασσα με τα ποδήλατα. Η γιαγιά μας ετοίμαζε σάντουιτς και κρύο νερό, και γυρίζαμε στο σπίτι μόνο όταν έδυε ο ήλιος πίσω από το βουνό.",
  hebrew = "בבוקר הלכנו לשוק הגדול בעיר וקנינו ירקות טריים, גבינה ולחם חם. אחר כך ישבנו בבית קפה קטן ליד הים ודיברנו על התוכניות שלנו לקיץ הבא.",
  turkish = "Geçen hafta sonu dedemlerin köyüne gittik. Sabah erkenden bahçedeki ağaçlardan kiraz topladık, öğleden sonra da çay içip eski fotoğraflara baktık. Akşam dönüş yolunda trafik çok yoğundu.",
  thai = "เมื่อวานนี้ฉันไปตลาดกับคุณแม่ เราซื้อผลไม้สด ผักและปลาสำหรับทำอาหารเย็น ตอนขากลับฝนตกหนักมาก เราจึงต้องหลบฝนอยู่ที่ร้านกาแฟเล็ก ๆ ริมถนน",
  japanese = "昨日の午後、友達と一緒に古い神社を訪ねました。境内はとても静かで、桜の花びらが風に舞っていました。帰りに小さな喫茶店でお茶を飲みながら、来月の旅行の計画を話し合いました。",
  chinese_simplified = "上个周末，我们全家去郊外的山上爬山。天气很好，空气也很新鲜。中午我们在山顶的小饭馆吃了面条，下午慢慢走下山，晚上回家的时候大家都很累，但是很开心。",
  chinese_traditional = "上個週末，我們全家去郊外的山上爬山。天氣很好，空氣也很新鮮。中午我們在山頂的小飯館吃了麵條，下午慢慢走下山，晚上回家的時候大家都很累，但是很開心。",
  korean = "어제 저녁에 친구들과 함께 시장에 가서 떡볶이와 김밥을 먹었습니다. 비가 조금 왔지만 사람들이 많아서 분위기가 아주 좋았습니다. 다음 주에는 바다에 가기로 했습니다."
)

samples <- read.csv(text = "
file,language,charset
english.ascii.txt,english,ASCII
german.utf-8.txt,german,UTF-8
french.windows-1252.txt,french,WINDOWS-1252
polish.iso-8859-2.txt,polish,ISO-8859-2
russian.utf-8.txt,russian,UTF-8
russian.windows-1251.txt,russian,WINDOWS-1251
russian.koi8-r.txt,russian,KOI8-R
russian.ibm866.txt,russian,IBM866
bulgarian.iso-8859-5.txt,bulgarian,ISO-8859-5
greek.iso-8859-7.txt,greek,ISO-8859-7
hebrew.windows-1255.txt,hebrew,WINDOWS-1255
turkish.iso-8859-9.txt,turkish,ISO-8859-9
thai.tis-620.txt,thai,TIS-620
japanese.shift_jis.txt,japanese,SHIFT_JIS
japanese.euc-jp.txt,japanese,EUC-JP
japanese.iso-2022-jp.txt,japanese,ISO-2022-JP
chinese_simplified.gb18030.txt,chinese_simplified,GB18030
chinese_traditional.big5.txt,chinese_traditional,BIG5
korean.uhc.txt,korean,UHC
", strip.white = TRUE)

dir <- file.path("inst", "extdata")
for (i in seq_len(nrow(samples))) {
  bytes <- iconv(texts[[samples$language[i]]], "UTF-8", samples$charset[i],
                 toRaw = TRUE)[[1]]
  if (is.null(bytes)) stop("cannot convert ", samples$file[i])
  writeBin(bytes, file.path(dir, samples$file[i]))
}
write.csv(samples, file.path(dir, "samples.csv"), row.names = FALSE,
          quote = FALSE)

# Small columns and files for the help pages' examples and the articles,
# one value per line: short values of one charset, too short to judge one
# at a time (streets, fields); a CSV export; and UTF-8 text that was decoded
# with the wrong charset upstream (mojibake), with one clean line.
columns <- list(
  "streets.windows-1252.txt" = list("WINDOWS-1252", c(
    "Grabenstraße 3", "Am Mühlbach", "Rüti 12", "Bärenplatz", "Kreuzstraße",
    "Schönbühl", "Zähringerweg", "Mövenpick", "Fröschgasse")),
  "fields.iso-8859-16.txt" = list("ISO-8859-16", c(
    "și așa mai departe", "în țara noastră", "pe stradă și în piață",
    "școala din oraș", "forța și curăjul", "mulțumesc frumos",
    "o căsuță mică", "pe malul mării", "țăranii din sat",
    "bătrâna știa tot", "așteptăm vara", "și-a făcut treaba",
    "la țară, la bunici", "un pește mare", "ne-am întâlnit acolo",
    "cu puțină răbdare", "toată lumea știe", "niște prieteni vechi")),
  "cities.windows-1251.csv" = list("WINDOWS-1251", c(
    "city,river,founded", "Москва,Москва-река,1147", "Санкт-Петербург,Нева,1703",
    "Казань,Волга,1005", "Новосибирск,Обь,1893", "Ярославль,Волга,1010",
    "Омск,Иртыш,1716", "Самара,Волга,1586", "Екатеринбург,Исеть,1723",
    "Нижний Новгород,Волга,1221", "Ростов-на-Дону,Дон,1749",
    "Красноярск,Енисей,1628", "Пермь,Кама,1723"))
)
for (file in names(columns)) {
  lines <- iconv(columns[[file]][[2]], "UTF-8", columns[[file]][[1]],
                 toRaw = TRUE)
  if (any(vapply(lines, is.null, TRUE))) stop("cannot convert ", file)
  writeBin(unlist(lapply(lines, function(l) c(l, as.raw(0x0a)))),
           file.path(dir, file))
}
# UTF-8 bytes read as WINDOWS-1252 (or WINDOWS-1251) and written out as
# UTF-8 again: what a reader with the wrong charset leaves behind.
misread <- function(text, as = "WINDOWS-1252") {
  out <- iconv(text, as, "UTF-8")
  if (anyNA(out)) stop("cannot misread ", text)
  out
}
mojibake <- c(misread("café au lait"), misread("привет, мир"),
              misread("it’s ready"), misread("Grüße aus Zürich"),
              misread("Ярославль", "WINDOWS-1251"), "SÃO PAULO")
writeBin(charToRaw(paste0(paste(mojibake, collapse = "\n"), "\n")),
         file.path(dir, "mojibake.utf-8.txt"))
