#!/bin/sh
# Runs the checks the Reliability article describes and writes their
# figures to bench/reliability.md (and the article's copy): the test suite,
# the sanitizers, ThreadSanitizer, valgrind, the fuzz targets and the suite
# against uchardet 0.0.8. Takes about half an hour; CI runs the same
# checks through .ci/run. Needs what .ci/run installs.
#
#   FUZZ_SECONDS=240 FUZZ_FILE_SECONDS=600 FUZZ_JOBS=12 sh tools/reliability-report.sh
set -eu
cd "$(dirname "$0")/.."

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
run() {
  name=$1
  shift
  echo "== $name"
  if "$@" > "$logs/$name.log" 2>&1; then :; else status=1; echo "   failed (see its output above)"; tail -n 30 "$logs/$name.log"; fi
}
run suite sh tools/quickstart.sh test
run sanitizers sh tools/check-sanitizers.sh
run threads sh tools/check-threads.sh
run valgrind sh tools/check-valgrind.sh
run fuzzing sh tools/check-fuzz.sh
run uchardet sh tools/check-uchardet-0.0.8.sh

last() { grep -E "$2" "$logs/$1.log" | tail -n 1; }
seconds=${FUZZ_SECONDS:-60}
file_seconds=${FUZZ_FILE_SECONDS:-$seconds}
jobs=${FUZZ_JOBS:-1}
{
  echo "Run on $(date -u +%Y-%m-%d), $(nproc) cores; $(R --version | head -n 1)."
  echo
  echo "| check | result |"
  echo "|---|---|"
  echo "| test suite | $(last suite '^testthat:') |"
  echo "| AddressSanitizer and UndefinedBehaviorSanitizer | $(last sanitizers '^testthat:'); $(last sanitizers '^sanitizers:') |"
  echo "| ThreadSanitizer | $(last threads '^testthat:'); $(last threads '^ThreadSanitizer:') |"
  echo "| valgrind memcheck | $(last valgrind '^valgrind:') |"
  echo "| uchardet 0.0.8 | $(last uchardet '^testthat:') |"
  echo "| fuzzing, ${seconds} s per target (fuzz_file_bytes ${file_seconds} s), $jobs process(es) each | $(last fuzzing '^fuzzing:') |"
  echo
  echo "| fuzz target | executions |"
  echo "|---|---:|"
  awk '/^== fuzz_/ { target = $2 }
       /^stat::number_of_executed_units:/ { count[target] = $2 }
       /^#[0-9]+:/ { n = substr($1, 2); sub(":", "", n); count[target] = n }
       END { for (t in count) printf "| %s | %\047d |\n", t, count[t] }' "$logs/fuzzing.log" | sort
} > bench/reliability.md
mkdir -p vignettes/results
cp bench/reliability.md vignettes/results/reliability.md
cat bench/reliability.md
exit "$status"
