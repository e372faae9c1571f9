# Runs the R code blocks of README.md in order, as a reader types them, and
# checks that each expression followed by "#>" lines prints exactly those
# lines: the README shows what this build gives.
#
#   Rscript tools/check-readme-output.R [README.md]
args <- commandArgs(TRUE)
path <- if (length(args)) args[1] else "README.md"
options(width = 80)
lines <- readLines(path, encoding = "UTF-8", warn = FALSE)
opens <- grep("^```\\s*\\{?r\\b", lines)
closes <- grep("^```\\s*$", lines)
env <- new.env()
checked <- 0L
wrong <- 0L
for (open in opens) {
  close <- min(closes[closes > open])
  block <- if (close > open + 1L) lines[(open + 1L):(close - 1L)] else character()
  shown <- startsWith(block, "#>")
  code <- character()
  k <- 1L
  while (k <= length(block)) {
    if (!shown[k]) {
      code <- c(code, block[k])
      k <- k + 1L
      next
    }
    want <- character()
    while (k <= length(block) && shown[k]) {
      want <- c(want, sub("^#> ?", "", block[k]))
      k <- k + 1L
    }
    exprs <- parse(text = code, encoding = "UTF-8", keep.source = FALSE)
    got <- character()
    for (e in exprs) {
      out <- utils::capture.output({
        v <- withVisible(eval(e, env))
        if (v$visible) print(v$value)
      })
      got <- c(got, out)
    }
    checked <- checked + 1L
    if (!identical(trimws(got, "right"), trimws(want, "right"))) {
      wrong <- wrong + 1L
      cat("README.md: the output of\n", paste(" ", code), sep = "\n")
      cat("shows\n", paste(" ", want), sep = "\n")
      cat("but this build prints\n", paste(" ", got), "\n", sep = "\n")
    }
    code <- character()
  }
  # Code after the last output lines runs too, as the reader types it.
  if (length(code)) for (e in parse(text = code, encoding = "UTF-8", keep.source = FALSE))
    utils::capture.output(eval(e, env))
}
cat(sprintf("%d outputs of README.md checked, %d differ\n", checked, wrong))
if (wrong > 0L || checked == 0L) quit(status = 1)
