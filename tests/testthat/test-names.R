# Column names are text of the same source as the values: converted with
# the data frame's judgement, repaired by fixMojibake(), named in UTF-8 by
# detectSharedEncoding().

# A small table of one source: short header words and a few rows.
name_fixture <- function(header, values, charset) {
  df <- as.data.frame(matrix(rep_len(values, 3 * length(header)), ncol = length(header)),
                      stringsAsFactors = FALSE)
  df[] <- lapply(df, function(column) iconv(column, "UTF-8", charset))
  names(df) <- iconv(header, "UTF-8", charset)
  df
}

name_cases <- list(
  list(charset = "KOI8-R",
       header = c("Фамилия", "Город", "Улица", "Телефон", "Примечание"),
       values = c("Иванов", "Москва", "Тверская", "нет", "Петров", "Казань", "Баумана",
                  "позвонить вечером", "Сидорова", "Самара", "Ленинская", "звонить после шести")),
  list(charset = "ISO-8859-5",
       header = c("Фамилия", "Град", "Улица", "Бележка"),
       values = c("Иванов", "София", "Витоша", "обадете се вечерта", "Петрова", "Пловдив",
                  "Главна", "няма", "Георгиев", "Варна", "Приморска", "след обяд")),
  list(charset = "SHIFT_JIS",
       header = c("氏名", "都市", "住所", "備考"),
       values = c("山田太郎", "東京", "千代田区丸の内", "夜に電話", "鈴木花子", "大阪",
                  "北区梅田", "なし", "佐藤健", "名古屋", "中村区名駅", "午後から")),
  list(charset = "WINDOWS-1253",
       header = c("Επώνυμο", "Πόλη", "Οδός", "Σημείωση"),
       values = c("Παπαδόπουλος", "Αθήνα", "Ερμού", "καλέστε το βράδυ", "Γεωργίου",
                  "Θεσσαλονίκη", "Τσιμισκή", "τίποτα", "Νικολάου", "Πάτρα", "Κορίνθου",
                  "μετά το μεσημέρι")),
  list(charset = "ISO-8859-2",
       header = c("Nazwisko", "Miasto", "Województwo", "Uwagi"),
       values = c("Kowalski", "Łódź", "łódzkie", "dzwonić wieczorem", "Wiśniewska", "Kraków",
                  "małopolskie", "brak", "Zieliński", "Gdańsk", "pomorskie", "po południu"))
)

test_that("toUTF8() converts a data frame's names with its values", {
  for (case in name_cases) {
    df <- name_fixture(case$header, case$values, case$charset)
    # (Values of a three-row column may be misjudged: not the point here.)
    out <- suppressWarnings(toUTF8(df))
    expect_identical(names(out), case$header, info = case$charset)
    expect_true(all(Encoding(names(out))[grepl("[^ -~]", case$header)] == "UTF-8"),
                info = case$charset)
    # detectSharedEncoding() names its answers so too.
    expect_identical(names(detectSharedEncoding(df)), case$header, info = case$charset)
  }
})

test_that("names follow `from`, `pool = FALSE`, and stay when valid or failing", {
  case <- name_cases[[1]]
  df <- name_fixture(case$header, case$values, "WINDOWS-1251")
  expect_identical(names(toUTF8(df, from = "WINDOWS-1251")), case$header)
  # One `from` per row: the first one converts the names.
  expect_identical(names(toUTF8(df, from = rep("WINDOWS-1251", nrow(df)))), case$header)
  # Given a charset that cannot read a name: kept as it was, one warning.
  bad <- data.frame(1, 2)
  names(bad) <- c("id", rawToChar(as.raw(c(0x8e, 0x81))))  # not EUC-JP (0x81 after SS2)
  expect_warning(out <- toUTF8(bad, from = "EUC-JP"),
                 "^1 column name could not be converted and was kept as it was$",
                 class = "lorvane_warning")
  expect_identical(names(out), names(bad))
  # ASCII and valid UTF-8 names are left alone (marked UTF-8).
  utf8 <- data.frame(1, 2)
  names(utf8) <- c("id", "Größe")
  expect_identical(names(toUTF8(utf8)), c("id", "Größe"))
  expect_identical(names(detectSharedEncoding(data.frame(a = "x"))), "a")
  expect_identical(detectSharedEncoding(data.frame(n = 1)), character())
})

test_that("fixMojibake() repairs a data frame's names", {
  df <- data.frame(1, 2, 3)
  names(df) <- c("caf\u00c3\u00a9", "\u00d0\u00b3\u00d0\u00be\u00d1\u20ac\u00d0\u00be\u00d0\u00b4",
                 "plain")
  expect_identical(names(fixMojibake(df)), c("caf\u00e9", "\u0433\u043e\u0440\u043e\u0434", "plain"))
  names(df)[3] <- rawToChar(as.raw(c(0x70, 0xe9)))
  expect_warning(out <- fixMojibake(df), "1 value that is not valid UTF-8",
                 class = "lorvane_warning")
  expect_identical(names(out)[3], names(df)[3])
})
