library(testthat)
library(Lorvane)

test_check("Lorvane")
