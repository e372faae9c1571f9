# The sample texts shipped with the package: one file per language and
# charset, listed in samples.csv with the name the detector reports for it.
read_samples <- function() {
  dir <- system.file("extdata", package = "Lorvane")
  samples <- read.csv(file.path(dir, "samples.csv"), stringsAsFactors = FALSE)
  samples$text <- vapply(file.path(dir, samples$file), function(path) {
    rawToChar(readBin(path, "raw", file.size(path)))
  }, character(1), USE.NAMES = FALSE)
  samples
}

# A string holding exactly the given bytes, with the given encoding mark.
bytes_to_string <- function(bytes, mark = "unknown") {
  s <- rawToChar(as.raw(bytes))
  Encoding(s) <- mark
  s
}
