# The number of threads a call may use: `threads` as the functions take it,
# checked once by the one rule of every function (a whole number of at least
# 1; more than the machine's cores means all of them), with the option
# Lorvane.threads as the default (set from the environment variable
# LORVANE_THREADS when the package loads).

check_threads <- function(threads, call = sys.call(-1)) {
  if (!is.numeric(threads) || length(threads) != 1L || is.na(threads) ||
      threads < 1 || threads != trunc(threads) || !is.finite(threads)) {
    abort("`threads` must be a whole number of at least 1, not ",
          if (is.numeric(threads) && length(threads) == 1L) format(threads)
          else describe_type(threads),
          if (identical(threads, getOption("Lorvane.threads")))
            " (the option Lorvane.threads gives it)",
          ".", call = call)
  }
  as.integer(min(threads, .Machine$integer.max))
}

.onLoad <- function(libname, pkgname) {
  from_environment <- Sys.getenv("LORVANE_THREADS")
  if (nzchar(from_environment) && is.null(getOption("Lorvane.threads"))) {
    value <- threads_from_environment(from_environment)
    if (!is.null(value)) options(Lorvane.threads = value)
  }
  invisible()
}

# The number LORVANE_THREADS gives, or NULL after one warning that names the
# variable when it gives none: a bad value in the environment is ignored
# (the default of one thread stays), so that it never makes every call fail.
threads_from_environment <- function(text) {
  value <- suppressWarnings(as.numeric(text))
  if (!is.na(value) && is.finite(value) && value >= 1 && value == trunc(value)) {
    return(value)
  }
  warn("The environment variable LORVANE_THREADS is ",
       encodeString(text, quote = "'"), ", not a whole number of at least 1; ",
       "it is ignored and calls use one thread unless `threads` or the option ",
       "Lorvane.threads says otherwise.", call = NULL)
  NULL
}
