# Reads an R CMD check log and fails unless its only findings are the NOTE
# about native routines found by name rather than registered, and the one
# about the installed size when it is the library's: the debugging data
# that R's own compiler flags (-g) add to the C++ code (the library is
# about 0.6 MB without it).
args <- commandArgs(trailingOnly = TRUE)
log <- readLines(args[1])
cat(log, sep = "\n")
starts <- grep("^\\* ", log)
ends <- c(starts[-1] - 1, length(log))
findings <- character()
for (k in seq_along(starts)) {
  block <- log[starts[k]:ends[k]]
  if (!grepl("\\.\\.\\. (NOTE|WARNING|ERROR)$", block[1])) next
  # The compiled-code NOTE is accepted only for the unregistered routines,
  # never for calls to non-API entry points.
  kept <- grepl("^\\* checking compiled code \\.\\.\\. NOTE$", block[1]) &&
    any(grepl("Found no calls to: .R_registerRoutines., .R_useDynamicSymbols.",
              block)) && !any(grepl("non-API", block))
  size <- grepl("^\\* checking installed package size \\.\\.\\. NOTE$", block[1]) &&
    any(grepl("^ +libs +[0-9.]+Mb$", block)) &&
    !any(grepl("^ +(R|doc|extdata|data|help) +[0-9.]+Mb$", block))
  if (!kept && !size) findings <- c(findings, block[1])
}
status <- grep("^Status: ", log, value = TRUE)
if (!length(status)) findings <- c(findings, "check did not finish")
if (length(findings)) {
  cat("\nCheck findings not accepted:\n", paste0("  ", findings, "\n"))
  quit(status = 1)
}
cat("\nR CMD check: no findings beyond the unregistered native routines note and the installed size of the library's debugging data\n")
