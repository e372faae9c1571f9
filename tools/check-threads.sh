#!/bin/sh
# Builds Lorvane with ThreadSanitizer into a private library and runs the
# test files that use worker threads (those of threads, and of columns,
# whose judgement runs on them) against it. R itself is not instrumented,
# so the runtime is preloaded; every report goes to a log file, and any
# such file fails the check.
set -eu
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib" "$work/reports"

sanitize="-fsanitize=thread -fno-omit-frame-pointer"
cat > "$work/Makevars" <<EOT
CFLAGS = -g -O1 $sanitize
CXXFLAGS = -g -O1 $sanitize
CXX11FLAGS = -g -O1 $sanitize
CXX14FLAGS = -g -O1 $sanitize
CXX17FLAGS = -g -O1 $sanitize
LDFLAGS = -fsanitize=thread
EOT
export R_MAKEVARS_USER="$work/Makevars"
R CMD INSTALL --preclean --clean --no-test-load --library="$work/lib" .

tsan=$(gcc -print-file-name=libtsan.so)
export R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}"
status=0
# The runtime is preloaded into R's own binary only: the shells that start
# R (Rscript, the R script) crash under it, so R is started directly and
# the tests that start child processes skip themselves. setarch -R keeps
# the addresses R maps within the reach of the runtime's shadow memory.
R_HOME=$(R RHOME)
export R_HOME
TSAN_OPTIONS="log_path=$work/reports/tsan report_signal_unsafe=0 suppressions=$PWD/tools/tsan-suppressions.txt" \
  LORVANE_TEST_FILTER="threads|columns" \
  setarch "$(uname -m)" -R env LD_PRELOAD="$tsan" "$R_HOME/bin/exec/R" \
  --vanilla --no-echo -f tools/run-tests.R || status=$?

reports=$(ls "$work/reports")
if [ -n "$reports" ]; then
  for report in "$work"/reports/*; do
    echo "== $report"
    cat "$report"
  done
  echo "ThreadSanitizer: $(echo "$reports" | wc -l) report file(s)" >&2
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "ThreadSanitizer: 0 reports"
