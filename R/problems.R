# What went wrong in a call, kept on its result as attr(x, "problems"): a
# data frame with a row per element (`index`, from 1) that failed or was
# changed, and `reason`, plus what the function knows (`path`, `offset`,
# ...), as readr's and vroom's problems() read it. The call's one warning
# sums it up: the count, the first few, and where the rest are.

# A data frame of problems, NULL when there are none.
problems_frame <- function(...) {
  columns <- list(...)
  if (!length(columns[[1]])) return(NULL)
  index <- columns$index
  if (!is.null(index) && all(index <= .Machine$integer.max)) {
    columns$index <- as.integer(index)
  }
  data.frame(columns, stringsAsFactors = FALSE, check.names = FALSE)
}

# The element of a problems data frame as the warning shows it.
shorten <- function(text, most = 60L) {
  long <- !is.na(text) & nchar(text, "chars", allowNA = TRUE, keepNA = FALSE) > most
  text[long] <- paste0(substr(text[long], 1L, most - 3L), "...")
  text
}

# A path as the warning shows it: quoted, its end kept when it is long.
shown_path <- function(path, most = 80L) {
  quoted <- encodeString(path, quote = "'")
  long <- nchar(quoted, "chars") > most
  quoted[long] <- paste0("'...", substring(quoted[long], nchar(quoted[long]) - most + 5L))
  quoted
}

# "12 elements ...: a; b; c and 9 more" from the count and what each is.
listed <- function(count, one, many, shown, first = 3L) {
  paste0(format(count, scientific = FALSE, big.mark = ","), " ",
         if (count == 1) one else many, ": ",
         paste(utils_head(shown, first), collapse = "; "),
         if (count > first) paste0("; and ", format(count - first, scientific = FALSE,
                                                     big.mark = ","), " more"))
}

# One warning of the parts, with where the rest are when the result keeps
# them (`kept`).
warn_problems <- function(parts, call, kept = TRUE) {
  if (!length(parts)) return(invisible())
  warn(paste(parts, collapse = ". "),
       if (kept) ". See `attr(<result>, \"problems\")` for all of them.", call = call)
}
