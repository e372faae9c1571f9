# A result without what its call kept besides the values (the problems,
# and the charset each value was read in), to compare its values.
without_problems <- function(x) {
  attr(x, "problems") <- NULL
  attr(x, "from") <- NULL
  x
}

# The message of the one warning `code` gives, its value kept in `env`.
only_warning <- function(code) {
  messages <- character()
  value <- withCallingHandlers(code, warning = function(w) {
    expect_s3_class(w, "lorvane_warning")
    messages <<- c(messages, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  expect_length(messages, 1L)
  list(value = value, message = messages[1])
}
