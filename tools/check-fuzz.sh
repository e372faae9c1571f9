#!/bin/sh
# Builds the libFuzzer targets in tools/fuzz with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) and runs each from its seed corpus for
# FUZZ_SECONDS seconds (default 60), as many at once as there are cores
# (FUZZ_PARALLEL). Any finding fails the check; its input
# is printed in hex and kept in FUZZ_ARTIFACTS (default: a temporary folder
# that is kept on failure).
#
#   sh tools/check-fuzz.sh                   # a minute per target
#   FUZZ_SECONDS=600 FUZZ_JOBS=4 sh tools/check-fuzz.sh  # longer, 4 processes each
#
# fuzz_file_bytes writes each input to a file and reads it back, so it runs
# far fewer inputs a second than the others: FUZZ_FILE_SECONDS (default
# FUZZ_SECONDS) gives it a time of its own.
set -eu
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
cxx=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}
work=$(mktemp -d)
artifacts=${FUZZ_ARTIFACTS:-$work/artifacts}
mkdir -p "$work/build" "$artifacts"

sanitize="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
includes="-Isrc -Itools/fuzz $(pkg-config --cflags uchardet)"
common="tools/fuzz/no_r_session.cpp src/unicode_layout.cpp src/utf8_check.cpp src/utf8_converter.cpp src/hz_decoder.cpp src/file_bytes.cpp src/mojibake.cpp src/mojibake_charsets.cpp src/mojibake_letters.cpp src/mojibake_letter_model.cpp src/mojibake_scan.cpp src/mojibake_model.cpp src/mojibake_tables.cpp src/unicode_classes.cpp src/unicode_class_data.cpp"

# Targets run side by side, one per core (FUZZ_PARALLEL, default: the
# cores there are), each for its own time; their reports are printed in
# order after.
parallel=${FUZZ_PARALLEL:-$(nproc 2>/dev/null || echo 1)}
[ "$parallel" -ge 1 ] || parallel=1
run_target() {
  source=$1
  target=$(basename "$source" .cpp)
  target_seconds=$seconds
  [ "$target" != fuzz_file_bytes ] || target_seconds=${FUZZ_FILE_SECONDS:-$seconds}
  {
    echo "== $target"
    "$cxx" -std=c++14 $sanitize $includes "$source" $common \
      -lz -lbz2 -llzma -o "$work/build/$target"
    mkdir -p "$work/corpus/$target"
    cp tools/fuzz/corpus/"$target"/* "$work/corpus/$target/"
    fork=""
    [ "$jobs" -gt 1 ] && fork="-fork=$jobs"
    if ! UBSAN_OPTIONS=print_stacktrace=1 "$work/build/$target" $fork \
        -max_total_time="$target_seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$target-" "$work/corpus/$target" \
        > "$work/$target.log" 2>&1; then
      : > "$work/$target.failed"
      tail -n 60 "$work/$target.log"
      for finding in "$artifacts/$target"-*; do
        [ -f "$finding" ] || continue
        echo "reproducer $finding:"
        od -A d -t x1 "$finding" | head -n 40
      done
    fi
    # Executions: libFuzzer's final stats, or the last progress line of its
    # fork mode.
    grep -E "^stat::number_of_executed_units|^#[0-9]+" "$work/$target.log" | tail -n 1
  } > "$work/$target.report" 2>&1 || : > "$work/$target.failed"
}

running=0
for source in tools/fuzz/fuzz_*.cpp; do
  run_target "$source" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait
    running=0
  fi
done
wait
status=0
for source in tools/fuzz/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  cat "$work/$target.report"
  [ ! -e "$work/$target.failed" ] || status=1
done

if [ "$status" -ne 0 ]; then
  echo "fuzzing: findings kept in $artifacts" >&2
  exit 1
fi
rm -rf "$work"
echo "fuzzing: 0 findings"
