# Writes what tools/check-interactive.sh types into interactive R sessions:
# the R code blocks of README.md (one session, in order, as a reader types
# them) and the examples of every help page of the installed Lorvane (one
# session each, as tools::Rd2ex() gives them: \dontrun{} left out).
#
#   Rscript tools/interactive-sessions.R README.md <folder> [<R code>]
#
# Each session starts with <R code> (options to set, e.g. progress bars
# shown at once), then a hook that ends R with status 3 on any error that
# reaches the top level, and ends with a line that says it got through.
args <- commandArgs(TRUE)
readme <- args[1]
folder <- args[2]
setup <- if (length(args) > 2L) args[3] else ""
dir.create(folder, showWarnings = FALSE, recursive = TRUE)

# The code between ```r and ``` fences.
r_blocks <- function(path) {
  lines <- readLines(path, encoding = "UTF-8", warn = FALSE)
  opens <- grep("^```\\s*\\{?r\\b", lines)
  closes <- grep("^```\\s*$", lines)
  unlist(lapply(opens, function(open) {
    close <- min(closes[closes > open])
    if (close == open + 1L) character() else lines[(open + 1L):(close - 1L)]
  }))
}

session <- function(name, code) {
  text <- c(
    setup,
    "options(error = function() {",
    "  cat('\\n<<interactive check: an error reached the top level>>\\n')",
    "  quit(save = 'no', status = 3)",
    "})",
    sprintf("cat('<<interactive check: %s>>\\n')", name),
    code,
    "",
    sprintf("cat('<<interactive check: %s got through>>\\n')", name))
  writeLines(enc2utf8(text), file.path(folder, paste0(name, ".R")), useBytes = TRUE)
}

session("README", r_blocks(readme))
db <- tools::Rd_db("Lorvane")
for (page in sort(names(db))) {
  out <- tempfile(fileext = ".R")
  tools::Rd2ex(db[[page]], out, commentDontrun = TRUE, commentDonttest = FALSE)
  if (!file.exists(out)) next  # a page without examples
  code <- readLines(out, encoding = "UTF-8", warn = FALSE)
  session(sub("\\.Rd$", "", page), c("library(Lorvane)", code))
}

session("progress", c(
  "library(Lorvane)",
  "dir <- system.file(\"extdata\", package = \"Lorvane\")",
  "files <- rep(list.files(dir, pattern = \"[.]txt$\", full.names = TRUE), 4)",
  "table(detectFileEncoding(files))",
  "table(detectFileEncoding(files, threads = 2))",
  "big <- tempfile(fileext = \".txt\")",
  "writeLines(rep(readLines(files[1]), length.out = 4e5), big)",
  "file.size(big)",
  "out <- toUTF8File(c(big, files[1:3]), replicate(4, tempfile()))",
  "attr(out, \"from\")"))
