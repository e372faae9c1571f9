test_that("R finds the entry point by name; nothing is registered", {
  dll <- getLoadedDLLs()[["Lorvane"]]
  expect_length(getDLLRegisteredRoutines(dll)$.Call, 0)
  info <- getNativeSymbolInfo("Lorvane_detectEncoding", dll)
  expect_s3_class(info$address, "NativeSymbol")
})

test_that("the C++ function is a dynamic symbol of the shared library", {
  skip_on_os("windows") # the name below is the Itanium C++ ABI's
  mangled <- "_Z14detectEncodingN4Rcpp6VectorILi16ENS_15PreserveStorageEEE"
  expect_true(is.loaded(mangled, PACKAGE = "Lorvane"))
})
