# Reads an R CMD check log and fails unless its only finding is the NOTE
# about native routines found by name rather than registered.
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
  if (!kept) findings <- c(findings, block[1])
}
status <- grep("^Status: ", log, value = TRUE)
if (!length(status)) findings <- c(findings, "check did not finish")
if (length(findings)) {
  cat("\nCheck findings not accepted:\n", paste0("  ", findings, "\n"))
  quit(status = 1)
}
cat("\nR CMD check: no findings beyond the unregistered native routines note\n")
