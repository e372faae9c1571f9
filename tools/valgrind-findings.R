# Reads memcheck logs and fails on records that are Lorvane's to fix: error
# records and definitely lost blocks whose stack passes through Lorvane,
# Rcpp or uchardet. Prints the count of records read and of findings.
logs <- commandArgs(trailingOnly = TRUE)
ours <- "Lorvane\\.so|detect_encoding\\.cpp|exports\\.cpp|Rcpp|uchardet"
error_start <- paste(
  "Invalid (read|write|free)", "Conditional jump", "Use of uninitialised",
  "Syscall param", "Mismatched free", "Source and destination overlap",
  "Argument '.*' of function", "Jump to the invalid address",
  "definitely lost in loss record", "Process terminating", sep = "|")

records <- 0
findings <- character()
for (log in logs) {
  lines <- sub("^==[0-9]+== ?", "", readLines(log))
  # Records are separated by empty lines.
  id <- cumsum(lines == "")
  for (record in split(lines, id)) {
    record <- record[record != ""]
    if (!length(record) || !grepl(error_start, record[1])) next
    records <- records + 1
    if (any(grepl(ours, record))) {
      findings <- c(findings, paste(c(basename(log), record), collapse = "\n"))
    }
  }
}
cat(sprintf("valgrind: %d log(s), %d error or leak record(s), %d in Lorvane, Rcpp or uchardet\n",
            length(logs), records, length(findings)))
if (length(findings)) {
  cat(findings, sep = "\n\n")
  quit(status = 1)
}
