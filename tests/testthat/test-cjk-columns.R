# Short CJK values in columns: where their characters fall in each CJK
# code table (its commonest characters in one zone) tells the table when the
# detector cannot, and keeps a column that one table holds in that table.

cjk_paragraphs <- list(
  ko = "우리 동네에는 작은 도서관이 하나 있다. 주말마다 아이들은 그곳에서 그림책을 읽고, 어른들은 신문을 넘기며 조용히 차를 마신다. 도서관 옆에는 오래된 빵집이 있는데, 아침 일곱 시면 갓 구운 식빵 냄새가 골목 끝까지 퍼진다. 겨울이 되면 할머니들이 난로 곁에 모여 앉아 옛날이야기를 나누고, 여름에는 창문을 활짝 열어 매미 소리를 듣는다. 지난달에는 시청에서 새 의자와 책상을 보내 주었고, 자원봉사자들이 벽에 하늘색 페인트를 칠했다. 다음 달에는 지역 작가를 초대해 낭독회를 열 계획이다.",
  zh = "我们小区旁边有一个不大的图书馆。每到周末，孩子们就在那里看连环画，大人们一边翻报纸一边安静地喝茶。图书馆隔壁是一家老面包店，早上七点，刚出炉的面包香味会飘到胡同的尽头。到了冬天，老奶奶们围坐在炉子旁边聊过去的事情；夏天则把窗户全部打开，听外面的蝉鸣。上个月，区政府送来了新的桌椅，志愿者们把墙刷成了浅蓝色。下个月还打算请本地的作家来举办朗读会。",
  tw = "我們社區旁邊有一間不大的圖書館。每到週末，孩子們就在那裡看繪本，大人們一邊翻報紙一邊安靜地喝茶。圖書館隔壁是一家老麵包店，早上七點，剛出爐的麵包香味會飄到巷子的盡頭。到了冬天，老奶奶們圍坐在暖爐旁邊聊過去的事情；夏天則把窗戶全部打開，聽外面的蟬鳴。上個月，區公所送來了新的桌椅，志工們把牆刷成了淺藍色。下個月還打算邀請本地的作家來舉辦朗讀會。",
  ja = "家の近くに小さな図書館がある。週末になると子どもたちは絵本を読み、大人たちは新聞をめくりながら静かにお茶を飲んでいる。図書館の隣には古いパン屋があって、朝七時には焼きたての食パンの香りが路地の奥まで広がる。冬になるとおばあさんたちがストーブのそばに集まって昔話をし、夏には窓を大きく開けて蝉の声を聞く。先月は市役所から新しい机と椅子が届き、ボランティアの人たちが壁を水色に塗った。来月には地元の作家を招いて朗読会を開く予定だ。"
)

# Distinct fields of 2 to 6 characters cut from a paragraph, as short
# columns of an export hold them.
cut_fields <- function(text, n, seed) {
  withr::local_seed(seed)
  chars <- strsplit(text, "")[[1]]
  fields <- character()
  while (length(fields) < n) {
    k <- sample(2:6, 1)
    at <- sample(length(chars) - k, 1)
    f <- trimws(paste(chars[at:(at + k - 1)], collapse = ""))
    if (grepl("[^ -~]", f) && !(f %in% fields)) fields <- c(fields, f)
  }
  fields
}

test_that("a column of short CJK fields is read in its one charset", {
  cases <- data.frame(text = c("ko", "zh", "tw", "ja"),
                      charset = c("EUC-KR", "GB18030", "BIG5", "SHIFT_JIS"))
  for (k in seq_len(nrow(cases))) {
    for (seed in 1:20) {
      fields <- cut_fields(cjk_paragraphs[[cases$text[k]]], 40, seed)
      x <- iconv(fields, "UTF-8", cases$charset[k])
      label <- paste(cases$charset[k], "seed", seed)
      expect_identical(as.vector(suppressWarnings(toUTF8(x))), fields, label = label)
      named <- detectSharedEncoding(x)
      expect_false(is.na(named), label = label)
      expect_identical(as.vector(toUTF8(x, from = named)), fields, label = label)
    }
  }
})

test_that("short kanji values the detector names nothing for are read as Shift_JIS", {
  kanji <- c("図書館", "天気予報", "駅前広場", "新聞記者", "海岸線", "料理教室", "花火大会",
             "自動車", "温泉旅館", "音楽会", "電話番号", "東京湾", "小学校", "雪国", "夏休",
             "地下鉄", "写真集", "映画館", "市役所", "朗読会", "食堂", "水色", "先月",
             "来月", "予定", "週末", "新聞", "絵本", "大人", "子供", "路地", "昔話", "窓口",
             "作家")
  withr::local_seed(3)
  columns <- 0
  for (k in 1:300) {
    words <- sample(kanji, 6)
    x <- iconv(words, "UTF-8", "SHIFT_JIS")
    if (detectEncoding(paste(x, collapse = "\n")) != "") next
    columns <- columns + 1
    expect_identical(as.vector(suppressWarnings(toUTF8(x))), words)
    expect_identical(detectSharedEncoding(x), "SHIFT_JIS")
  }
  expect_gt(columns, 0)

  # Alone, a value the detector names nothing for is read where its zones
  # say, not left as NA; one it names keeps the detector's answer.
  x <- iconv(kanji, "UTF-8", "SHIFT_JIS")
  unnamed <- detectEncoding(x) == ""
  expect_gt(sum(unnamed), 3)
  alone <- toUTF8(x[unnamed], pool = FALSE)
  expect_identical(as.vector(alone), kanji[unnamed])
  expect_true(all(attr(alone, "from") == "SHIFT_JIS"))
  expect_identical(as.vector(toUTF8(as.list(iconv(kanji, "UTF-8", "SHIFT_JIS", toRaw = TRUE))[unnamed],
                                    pool = FALSE)), kanji[unnamed])
})

test_that("values of another source stay theirs beside a CJK column", {
  ko <- cut_fields(cjk_paragraphs$ko, 30, 1)
  th <- c("ห้องสมุด", "พยากรณ์อากาศ", "สถานีรถไฟ", "นักข่าว", "ชายหาด", "ภูเขาสูง", "ทำอาหาร",
          "ดอกไม้ไฟ", "รถยนต์", "ชาเขียว")
  ru <- c("библиотека", "прогноз погоды", "вокзал", "журналист", "побережье", "горы")
  x <- c(iconv(ko, "UTF-8", "EUC-KR"), iconv(th, "UTF-8", "TIS-620"), iconv(ru, "UTF-8", "KOI8-R"))
  got <- suppressWarnings(toUTF8(x))
  expect_identical(as.vector(got[-seq_along(ko)]), c(th, ru))
  expect_true(is.na(detectSharedEncoding(x)))
})
