# Resident size of this process, from /proc (Linux).
process_bytes <- function(field) {
  line <- grep(paste0("^", field, ":"), readLines("/proc/self/status"),
               value = TRUE)
  as.numeric(gsub("[^0-9]", "", line)) * 1024
}

# AddressSanitizer keeps freed memory in quarantine, which changes the
# process size, so these are skipped when its runtime is preloaded.
skip_unless_plain_process <- function() {
  skip_on_cran()
  skip_if_not(file.exists("/proc/self/status"))
  skip_if(grepl("asan", Sys.getenv("LD_PRELOAD")), "sanitizer runtime loaded")
}

test_that("repeated calls leave the process size flat", {
  skip_unless_plain_process()
  x <- read_samples()$text
  for (i in 1:1000) detectEncoding(x)
  # R's heap may still grow in one batch as its collector adapts; a leak
  # grows every batch, so the smallest growth of three batches is judged.
  growth <- vapply(1:3, function(batch) {
    invisible(gc())
    before <- process_bytes("VmRSS")
    for (i in 1:5000) detectEncoding(x)
    invisible(gc())
    process_bytes("VmRSS") - before
  }, numeric(1))
  # A detector leaked per call would add several megabytes to each batch.
  expect_lt(min(growth), 1024^2)
})

test_that("one call over a million elements needs little beyond its result", {
  skip_unless_plain_process()
  x <- paste0("Zeile ", seq_len(1e6), " \u00fcber")
  invisible(gc())
  before <- process_bytes("VmRSS")
  # Resets the peak resident size (VmHWM) to the current one.
  reset <- tryCatch({ writeLines("5", "/proc/self/clear_refs"); TRUE },
                    error = function(e) FALSE, warning = function(w) FALSE)
  skip_if_not(reset, "cannot reset the peak resident size")
  result <- detectEncoding(x)
  beyond <- process_bytes("VmHWM") - before - as.numeric(object.size(result))
  expect_lt(beyond, 2 * 1024^2)
})
