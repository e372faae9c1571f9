# The release of the uchardet library this session has loaded, from the
# file name the loader mapped ("0.0.7"), or "" where that cannot be seen.
linked_uchardet <- function() {
  maps <- tryCatch(readLines("/proc/self/maps", warn = FALSE), error = function(e) character())
  found <- regmatches(maps, regexpr("libuchardet\\.so\\.[0-9.]+", maps))
  if (!length(found)) return("")
  sub("libuchardet\\.so\\.", "", found[[1]])
}
