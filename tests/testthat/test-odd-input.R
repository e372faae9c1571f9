# Large, odd and hostile inputs: no crash, and each answer equal to a
# one-element call or to a known answer.

# Runs detectEncoding over chunks of x, one call per chunk and one call per
# element, in parallel where the platform forks; returns the elements whose
# answers differ.
one_call_vs_alone <- function(x, chunks = 4) {
  groups <- split(seq_along(x), cut(seq_along(x), chunks, labels = FALSE))
  run <- function(i) {
    together <- detectEncoding(x[i])
    alone <- vapply(x[i], detectEncoding, character(1), USE.NAMES = FALSE)
    i[together != alone]
  }
  cores <- if (.Platform$OS.type == "unix") chunks else 1
  found <- parallel::mclapply(groups, run, mc.cores = cores)
  failed <- vapply(found, inherits, logical(1), "try-error")
  if (any(failed)) stop("a worker failed: ", found[failed][[1]])
  unlist(found, use.names = FALSE)
}

test_that("100,000 random byte strings give the same answers as alone", {
  skip_on_cran()
  set.seed(3)
  lengths <- sample(4096, 1e5, replace = TRUE)
  bytes <- as.raw(sample(255, sum(lengths), replace = TRUE))
  expect_true(all(tabulate(as.integer(bytes), 255) > 0)) # every non-NUL byte
  ends <- cumsum(lengths)
  x <- vapply(seq_along(lengths), function(k) {
    rawToChar(bytes[(ends[k] - lengths[k] + 1):ends[k]])
  }, character(1))
  expect_length(one_call_vs_alone(x), 0)
})

test_that("a single 50 MB element is read whole", {
  skip_on_cran()
  samples <- read_samples()
  koi8 <- samples$text[samples$charset == "KOI8-R"]
  big <- strrep(koi8, ceiling(50e6 / nchar(koi8, "bytes")))
  expect_gte(nchar(big, "bytes"), 50e6)
  expect_identical(detectEncoding(c("abc", big, samples$text[2])),
                   c("ASCII", "KOI8-R", samples$charset[2]))
})

test_that("a million empty strings give a million empty names", {
  expect_identical(detectEncoding(character(1e6)), character(1e6))
})

test_that("vectors R materialises element by element give the plain answers", {
  cases <- list(
    integers = as.character(seq_len(1e6)),
    doubles = as.character(seq(0.5, 5000, by = 0.5))
  )
  for (name in names(cases)) {
    x <- cases[[name]]
    plain <- paste0(x) # an ordinary, fully stored copy
    expect_identical(detectEncoding(x), detectEncoding(plain), info = name)
  }
  expect_identical(unique(detectEncoding(cases$integers)), "ASCII")
})

test_that("random high bytes give the same answer under every encoding mark", {
  set.seed(4)
  x <- replicate(300, rawToChar(as.raw(sample(128:255, 60, TRUE))))
  expected <- detectEncoding(x)
  for (mark in c("latin1", "UTF-8", "bytes")) {
    marked <- x
    Encoding(marked) <- mark
    expect_identical(unique(Encoding(marked)), mark)
    expect_identical(detectEncoding(marked), expected, info = mark)
  }
})

test_that("long runs of escape bytes are handled", {
  x <- c(
    escapes = strrep("\033", 1e6),
    tilde_braces = strrep("~{", 1e6),
    hz = paste0(strrep("~{", 1e6), "~}"),
    iso2022jp = strrep("\033$B", 1e5)
  )
  expected <- c("ASCII", "ASCII", "HZ-GB-2312", "ISO-2022-JP")
  expect_identical(detectEncoding(x), expected)
  expect_identical(detectEncoding(c(rev(x), x)), c(rev(expected), expected))
})
