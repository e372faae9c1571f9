#!/bin/sh
# Runs a representative workload (the fast test files: conversions, charsets,
# edge cases, consistency, exports) under valgrind memcheck against a fresh
# build of Lorvane. Fails on any error record whose stack passes through
# Lorvane, Rcpp or uchardet, and on any definitely lost block allocated
# through them; records that stay inside R or the dynamic loader are not
# ours and are left out by their stacks.
set -eu
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib" "$work/logs"
R CMD INSTALL --preclean --clean --library="$work/lib" .
export R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}"

R -d "valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
  --num-callers=40 --log-file=$work/logs/vg.%p.log" \
  --vanilla --no-echo -f tools/valgrind-workload.R
Rscript tools/valgrind-findings.R "$work"/logs/vg.*.log
