# Texts in several scripts for the UTF-16 and UTF-32 tests, written with
# escapes so the test files stay ASCII.
unicode_texts <- function() {
  c(
    latin = "Fr\u00fchling in Z\u00fcrich: caf\u00e9 cr\u00e8me, na\u00efve fa\u00e7ade.\n",
    cyrillic = paste0("\u0412\u0435\u0447\u0435\u0440\u043e\u043c \u043c\u044b ",
                      "\u0434\u043e\u043b\u0433\u043e \u0441\u0438\u0434\u0435\u043b\u0438.\n"),
    cjk = paste0("\u6628\u65e5\u306e\u5348\u5f8c\u3001\u53cb\u9054\u3068 ",
                 "2024 \u5e74\u306b\u795e\u793e\u3078\u3002\n"),
    astral = "Emoji \U0001F600, rocket \U0001F680, \U00020BB7\u91ce\u5c4b.\n"
  )
}

# The text's bytes in a Unicode form, with a byte-order mark if asked.
unicode_bytes <- function(text, form, mark = FALSE) {
  bom <- if (mark) iconv("\ufeff", "UTF-8", form, toRaw = TRUE)[[1]]
  c(bom, iconv(text, "UTF-8", form, toRaw = TRUE)[[1]])
}
