# Plain ASCII elements take the answer of the first such element of the
# call instead of being fed; every answer must still be the one feeding it
# gives.

# A million strings built to hit the edges of "plain ASCII": every 7-bit
# byte value, "~" and "{" adjacent and apart, ESC anywhere, one high byte at
# the start, middle or end, lengths from 1 to a few thousand.
# Needs the test library plain_loop loaded.
edge_strings <- function(n) {
  kind <- sample(7, n, replace = TRUE)
  len <- ifelse(kind == 7, sample(3000, n, TRUE), sample(60, n, TRUE))
  len[kind %in% c(2, 3)] <- pmax(len[kind %in% c(2, 3)], 3)
  ends <- cumsum(len)
  starts <- ends - len + 1
  bytes <- as.raw(sample(127, sum(len), replace = TRUE))
  at <- function(k, offset) starts[k] + offset
  pick <- function(k) floor(stats::runif(sum(k)) * (len[k] - 1))
  # 2: "~{" somewhere
  k <- kind == 2
  p <- pick(k)
  bytes[at(k, p)] <- as.raw(0x7e)
  bytes[at(k, p + 1)] <- as.raw(0x7b)
  # 3: "{" then "~", or "~" and "{" apart
  k <- kind == 3
  bytes[starts[k]] <- as.raw(sample(c(0x7b, 0x7e), sum(k), TRUE))
  bytes[ends[k]] <- as.raw(sample(c(0x7b, 0x7e), sum(k), TRUE))
  # 4: ESC anywhere
  k <- kind == 4
  bytes[at(k, pick(k))] <- as.raw(0x1b)
  # 5 and 6: one high byte at the start, middle or end
  k <- kind %in% c(5, 6)
  where <- sample(3, sum(k), TRUE)
  offset <- ifelse(where == 1, 0, ifelse(where == 2, floor((len[k] - 1) / 2),
                                         len[k] - 1))
  bytes[at(k, offset)] <- as.raw(sample(128:255, sum(k), TRUE))
  .Call("cut_strings", bytes, as.integer(len), PACKAGE = "plain_loop")
}

test_that("a million edge strings get the answers of feeding every one", {
  skip_on_cran()
  plain <- build_native("plain_loop")
  dyn.load(plain, local = TRUE)
  on.exit(dyn.unload(plain))
  plain_loop <- function(x) .Call("plain_loop", x, PACKAGE = "plain_loop")
  set.seed(10)
  x <- edge_strings(1e6)
  all_bytes <- unique(unlist(lapply(x[1:2e4], charToRaw)))
  expect_true(all(as.raw(1:127) %in% all_bytes))
  expect_identical(detectEncoding(x), plain_loop(x))
  # The shortcut was taken: most elements are plain ASCII.
  expect_gt(mean(detectEncoding(x) == "ASCII"), 0.3)
})

test_that("the plain-ASCII answer is the detector's own, call by call", {
  cases <- c("abc", "{~", "~ {", "a~", "x\x7f", "~{", "\033(B", "abc\xe9")
  expected <- vapply(cases, function(s) detectEncoding(s), "", USE.NAMES = FALSE)
  expect_identical(detectEncoding(cases), expected)
  expect_identical(detectEncoding(rev(cases)), rev(expected))
  expect_identical(detectRawEncoding(lapply(cases, charToRaw)), expected)
})
