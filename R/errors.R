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

# Stops unless every element of the list `x` is a raw vector or NULL,
# naming the first that is not.
check_raw_elements <- function(x, call = sys.call(-1)) {
  bad <- .Call(Lorvane_firstNonRaw, x)
  if (bad > 0) {
    abort("`x[[", format(bad, scientific = FALSE), "]]` must be a raw ",
          "vector or NULL, not ", describe_type(.subset2(x, bad)), ".",
          call = call)
  }
  invisible(x)
}

# `bytes` as a whole number (Inf kept), after checking that it is a single
# number of at least 1; with `null`, NULL is allowed too, and kept.
check_bytes <- function(bytes, null = FALSE, call = sys.call(-1)) {
  if (null && is.null(bytes)) return(NULL)
  if (!is.numeric(bytes) || length(bytes) != 1L || is.na(bytes) || bytes < 1) {
    abort("`bytes` must be ", if (null) "NULL or ", "a single number of at least 1",
          if (null) " (or Inf)", ", not ",
          if (is.numeric(bytes) && length(bytes) == 1L) format(bytes)
          else describe_type(bytes), ".", call = call)
  }
  floor(bytes)
}
