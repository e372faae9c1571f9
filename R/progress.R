# Whether progress bars are shown. The rule is rlang's and cli's, so one
# option steers all three: `options(rlang_interactive = TRUE)` or `FALSE`
# decides; otherwise no bar while knitr renders or testthat runs, and
# interactive() for the rest.
is_interactive <- function() {
  forced <- getOption("rlang_interactive")
  if (!is.null(forced)) return(isTRUE(forced))
  if (isTRUE(getOption("knitr.in.progress")) ||
      isTRUE(getOption("rstudio.notebook.executing")) ||
      identical(Sys.getenv("TESTTHAT"), "true")) {
    return(FALSE)
  }
  interactive()
}

# Whether a call shows a progress bar: in an interactive session with cli
# installed.
show_progress <- function() {
  is_interactive() && requireNamespace("cli", quietly = TRUE)
}
