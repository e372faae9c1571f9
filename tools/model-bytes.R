# Helpers of the tools that write a model as one array of bytes in a
# generated C++ file (tools/make-mojibake-model.R,
# tools/make-short-text-model.R): unsigned LEB128 numbers (seven bits a
# byte, low first, the high bit set on all but the last), sorted keys as
# the difference from the key before, and the array's lines.

varint <- function(x) {
  x <- as.numeric(x)
  stopifnot(all(x >= 0), all(x == floor(x)))
  unlist(lapply(x, function(v) {
    out <- integer()
    repeat {
      byte <- v %% 128
      v <- v %/% 128
      if (v > 0) out <- c(out, byte + 128) else return(c(out, byte))
    }
  }))
}
deltas <- function(keys) if (length(keys)) c(keys[1], diff(keys)) else numeric()
interleave <- function(...) as.vector(do.call(rbind, list(...)))
block <- function(values, per_line = 20) {
  lines <- split(values, ceiling(seq_along(values) / per_line))
  paste0("    ", vapply(lines, paste, "", collapse = ","), ",")
}
