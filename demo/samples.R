# Detects the charset of every sample text shipped with Lorvane and compares
# it with the charset the text was written in.
library(Lorvane)

dir <- system.file("extdata", package = "Lorvane")
samples <- read.csv(file.path(dir, "samples.csv"), stringsAsFactors = FALSE)
texts <- vapply(file.path(dir, samples$file), function(path) {
  rawToChar(readBin(path, "raw", file.size(path)))
}, character(1), USE.NAMES = FALSE)

table <- data.frame(
  file = samples$file,
  expected = samples$charset,
  detected = detectEncoding(texts),
  stringsAsFactors = FALSE
)
table$match <- ifelse(table$expected == table$detected, "yes", "NO")
print(table, right = FALSE, row.names = FALSE)
cat(sprintf("\n%d of %d sample texts detected as expected\n",
            sum(table$match == "yes"), nrow(table)))
