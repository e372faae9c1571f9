# Helpers for tests that must run in a child R process (to preload a library
# or to survive a signal) or that need a small compiled fixture.

rscript <- function() file.path(R.home("bin"), "Rscript")

# Builds tests/testthat/native/<name>.cpp into a shared library linked with
# uchardet and returns its path; built once per test run.
build_native <- function(name) {
  out_dir <- file.path(tempdir(), "lorvane-native")
  lib <- file.path(out_dir, paste0(name, .Platform$dynlib.ext))
  if (file.exists(lib)) return(lib)
  dir.create(out_dir, showWarnings = FALSE)
  file.copy(test_path("native", paste0(name, ".cpp")), out_dir,
            overwrite = TRUE)
  pkg_config <- function(what) {
    flags <- suppressWarnings(tryCatch(
      system2("pkg-config", c(what, "uchardet"), stdout = TRUE,
              stderr = FALSE),
      error = function(e) character()))
    paste(flags, collapse = " ")
  }
  cflags <- pkg_config("--cflags")
  libs <- pkg_config("--libs")
  if (!nzchar(libs)) libs <- "-luchardet"
  owd <- setwd(out_dir)
  on.exit(setwd(owd))
  log <- system2(file.path(R.home("bin"), "R"),
                 c("CMD", "SHLIB", "-o", basename(lib),
                   paste0(name, ".cpp")),
                 env = c(paste0("PKG_CPPFLAGS='", cflags, "'"),
                         # --no-as-needed: the stand-in defines the uchardet calls itself,
                         # yet must load the real library to forward to it.
                         paste0("PKG_LIBS='-Wl,--no-as-needed ", libs,
                                " -ldl'")),
                 stdout = TRUE, stderr = TRUE)
  if (!file.exists(lib)) stop("could not build ", name, ":\n",
                              paste(log, collapse = "\n"))
  lib
}

# Writes `code` to a script that a child Rscript runs with this process's
# library paths; the script saves its findings with save_result(x), which
# writes result_file in one step so a waiting parent never reads half of it.
child_script <- function(code) {
  script <- tempfile(fileext = ".R")
  result <- tempfile(fileext = ".rds")
  writeLines(c(
    sprintf(".libPaths(%s)", paste(deparse(.libPaths()), collapse = "")),
    sprintf("result_file <- %s", deparse(result)),
    "save_result <- function(x) {",
    "  saveRDS(x, paste0(result_file, '.part'))",
    "  file.rename(paste0(result_file, '.part'), result_file)",
    "}",
    "suppressPackageStartupMessages(library(Lorvane))",
    code
  ), script)
  list(script = script, result = result)
}

# Runs code in a child R process and returns what it saved, or fails with
# the child's output; a child that runs over `timeout` seconds (0: none) is
# killed and fails the same way.
run_child <- function(code, preload = NULL, env = character(), timeout = 0) {
  child <- child_script(code)
  if (!is.null(preload)) {
    # Keep what is preloaded already (a sanitizer runtime must stay first).
    env <- c(env, paste0("LD_PRELOAD='",
                         trimws(paste(Sys.getenv("LD_PRELOAD"), preload)), "'"))
  }
  output <- suppressWarnings(system2(rscript(), child$script, env = env,
                                     stdout = TRUE, stderr = TRUE,
                                     timeout = timeout))
  if (!file.exists(child$result)) {
    stop("the child R process saved nothing:\n", paste(output, collapse = "\n"))
  }
  readRDS(child$result)
}

# Code for a child R process: storm(f, n) calls f() n times while a shell
# sends the process SIGINT every 150 ms, and returns how many of the calls
# the signal cut short. Interrupts that land between calls are caught too.
signal_storm_code <- c(
  "storm <- function(f, n) {",
  "  pidfile <- tempfile()",
  "  system(sprintf(paste(\"sh -c 'echo $$ > %s; sleep 0.2;\",",
  "    \"while kill -INT %d 2>/dev/null; do sleep 0.15; done' &\"), pidfile, Sys.getpid()))",
  "  done <- 0; cut <- 0",
  "  repeat {",
  "    state <- tryCatch({",
  "      while (!file.exists(pidfile) || !length(readLines(pidfile))) Sys.sleep(0.01)",
  "      while (done < n) {",
  "        done <- done + 1",
  "        r <- tryCatch({ f(); 'finished' }, interrupt = function(e) 'cut')",
  "        if (r == 'cut') cut <- cut + 1",
  "      }",
  "      'over'",
  "    }, interrupt = function(e) 'again')",
  "    if (state == 'over') break",
  "  }",
  "  repeat {",
  "    stopped <- tryCatch({ system(paste('kill', readLines(pidfile)))",
  "                          Sys.sleep(0.3); TRUE }, interrupt = function(e) FALSE)",
  "    if (stopped) break",
  "  }",
  "  cut",
  "}"
)

# Bytes of memory the system can still give, from /proc/meminfo (Linux).
available_memory <- function() {
  info <- tryCatch(readLines("/proc/meminfo"), error = function(e) character())
  line <- grep("^MemAvailable:", info, value = TRUE)
  if (!length(line)) return(0)
  as.numeric(gsub("[^0-9]", "", line)) * 1024
}

# Whether this process runs under a preloaded sanitizer runtime ("asan",
# "tsan"): child processes and address-space limits do not work with some.
under_sanitizer <- function(name) grepl(name, Sys.getenv("LD_PRELOAD"), fixed = TRUE)

# Runs `code` in a child R process and sends it SIGINT `after` seconds after
# it calls ready() (a function the code is given); returns what the child
# saved and when the signal was sent.
interrupt_child <- function(code, after) {
  child <- child_script(c(
    "ready <- function() writeLines(as.character(Sys.getpid()), paste0(result_file, '.pid'))",
    code))
  system2(rscript(), child$script, wait = FALSE, stdout = FALSE, stderr = FALSE)
  wait_for <- function(path) {
    deadline <- Sys.time() + 120
    while (!file.exists(path) && Sys.time() < deadline) Sys.sleep(0.05)
    if (!file.exists(path)) stop("the child R process did not get to ", basename(path))
  }
  ready_file <- paste0(child$result, ".pid")
  wait_for(ready_file)
  Sys.sleep(after)
  sent <- as.numeric(Sys.time())
  tools::pskill(as.integer(readLines(ready_file)), tools::SIGINT)
  wait_for(child$result)
  list(found = readRDS(child$result), sent = sent)
}
