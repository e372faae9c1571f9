# Conditions raised by Lorvane's own R code carry the class "lorvane_error"
# (errors) or "lorvane_warning" (warnings), so callers can catch them apart
# from other conditions.

lorvane_error <- function(message, call = NULL) {
  structure(class = c("lorvane_error", "error", "condition"),
            list(message = message, call = call))
}

lorvane_warning <- function(message, call = NULL) {
  structure(class = c("lorvane_warning", "warning", "condition"),
            list(message = message, call = call))
}

# stop() with a lorvane_error for the caller of the function that calls it.
abort <- function(..., call = sys.call(-1)) {
  stop(lorvane_error(paste0(...), call))
}

warn <- function(..., call = sys.call(-1)) {
  warning(lorvane_warning(paste0(...), call))
}

# "a character vector", "NULL", "a list", ... for messages.
describe_type <- function(x) {
  if (is.null(x)) return("NULL")
  if (is.data.frame(x)) return("a data frame")
  if (is.factor(x)) return("a factor")
  type <- switch(typeof(x),
    logical = "a logical vector", integer = "an integer vector",
    double = "a double vector", complex = "a complex vector",
    character = "a character vector", raw = "a raw vector",
    list = "a list", closure = , builtin = , special = "a function",
    environment = "an environment", symbol = "a symbol",
    paste("an object of type", typeof(x)))
  type
}
