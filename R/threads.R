# The number of threads a call may use: `threads` as the functions take it,
# checked once, with the option Lorvane.threads as the default (set from the
# environment variable LORVANE_THREADS when the package loads).

check_threads <- function(threads, call = sys.call(-1)) {
  if (!is.numeric(threads) || length(threads) != 1L || is.na(threads) ||
      threads < 1 || threads != trunc(threads) || !is.finite(threads)) {
    abort("`threads` must be a whole number of at least 1, not ",
          if (is.numeric(threads) && length(threads) == 1L) format(threads)
          else describe_type(threads), ".", call = call)
  }
  as.integer(min(threads, .Machine$integer.max))
}

.onLoad <- function(libname, pkgname) {
  from_environment <- Sys.getenv("LORVANE_THREADS")
  if (nzchar(from_environment) && is.null(getOption("Lorvane.threads"))) {
    # A value that is no whole number is kept as it is, so the first call
    # says what is wrong with it.
    value <- suppressWarnings(as.numeric(from_environment))
    options(Lorvane.threads = if (is.na(value)) from_environment else value)
  }
  invisible()
}
