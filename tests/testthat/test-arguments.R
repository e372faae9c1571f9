test_that("character vectors are used as they are", {
  x <- c("abc", "\u00e9t\u00e9 \u00e0 la plage")
  expect_identical(detectEncoding(x), c("ASCII", "UTF-8"))
})

test_that("other atomic vectors are analysed as as.character() gives them", {
  utf8 <- "\u0441\u043e\u0431\u0430\u043a\u0438 \u043b\u0430\u044e\u0442"
  cases <- list(
    logical = c(TRUE, NA, FALSE),
    integer = 1:3,
    double = c(1.5, -2e10, NaN, Inf),
    complex = c(1i, 2 + 3i),
    raw = as.raw(c(0, 127, 255)),
    factor = factor(c(utf8, "abc", utf8))
  )
  for (name in names(cases)) {
    x <- cases[[name]]
    expect_identical(detectEncoding(x), detectEncoding(as.character(x)),
                     info = name)
  }
  # A factor gives its labels, not its integer codes.
  expect_identical(detectEncoding(cases$factor), c("UTF-8", "ASCII", "UTF-8"))
  expect_identical(detectEncoding(1:3), rep("ASCII", 3))
})

test_that("a symbol is analysed as its name", {
  expect_identical(detectEncoding(as.name("abc")), "ASCII")
  expect_identical(detectEncoding(as.name("\u00e9t\u00e9")), "UTF-8")
})

test_that("arguments that are not vectors of strings are refused", {
  cases <- list(
    NULL = NULL,
    list = list("abc"),
    closure = function(x) x,
    builtin = sum,
    environment = globalenv(),
    call = quote(f(x)),
    expression = expression(1),
    pairlist = pairlist(a = "abc")
  )
  for (name in names(cases)) {
    err <- tryCatch(detectEncoding(cases[[name]]), error = identity)
    expect_identical(conditionMessage(err), "not compatible with STRSXP",
                     info = name)
    expect_identical(class(err),
                     c("Rcpp::not_compatible", "C++Error", "error",
                       "condition"), info = name)
  }
})

test_that("a refusal is a condition with message, call and native stack", {
  err <- tryCatch(detectEncoding(NULL), error = identity)
  expect_identical(names(unclass(err)), c("message", "call", "cppstack"))
})
