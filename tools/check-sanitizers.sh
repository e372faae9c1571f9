#!/bin/sh
# Builds Lorvane with AddressSanitizer and UndefinedBehaviorSanitizer into a
# private library and runs the whole test suite against it. R itself is not
# instrumented, so the sanitizer runtimes are preloaded and leak detection
# (which would report R's own allocations) is off. Every report, from this
# process or from the child R processes the tests start, goes to a log file;
# any such file fails the check.
set -eu
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib" "$work/reports"

sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer"
cat > "$work/Makevars" <<EOT
CFLAGS = -g -O1 $sanitize
CXXFLAGS = -g -O1 $sanitize
CXX11FLAGS = -g -O1 $sanitize
CXX14FLAGS = -g -O1 $sanitize
CXX17FLAGS = -g -O1 $sanitize
LDFLAGS = -fsanitize=address,undefined
EOT
export R_MAKEVARS_USER="$work/Makevars"
R CMD INSTALL --preclean --clean --no-test-load --library="$work/lib" .

asan=$(gcc -print-file-name=libasan.so)
ubsan=$(gcc -print-file-name=libubsan.so)
export R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}"
status=0
LD_PRELOAD="$asan $ubsan" \
ASAN_OPTIONS="detect_leaks=0:log_path=$work/reports/asan" \
UBSAN_OPTIONS="print_stacktrace=1:log_path=$work/reports/ubsan" \
  Rscript tools/run-tests.R || status=$?

reports=$(ls "$work/reports")
if [ -n "$reports" ]; then
  for report in "$work"/reports/*; do
    echo "== $report"
    cat "$report"
  done
  echo "sanitizers: $(echo "$reports" | wc -l) report file(s)" >&2
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "sanitizers: 0 reports"
