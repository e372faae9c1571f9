#!/bin/sh
# The map of src/ stays true: src/README.md names every source file there
# (and names none that is gone), and only files whose names start with r_
# include R's headers, so which rooms touch R's API is seen from the names.
set -eu
cd "$(dirname "$0")/.."
status=0
for file in src/*.h src/*.cpp src/*.in; do
  name=$(basename "$file")
  if ! grep -q "\`$name\`" src/README.md; then
    echo "src/README.md does not name $name"
    status=1
  fi
done
for name in $(grep -o '`[a-zA-Z0-9_]*\.\(h\|cpp\|in\)`' src/README.md | tr -d '`' | sort -u); do
  if [ ! -e "src/$name" ]; then
    echo "src/README.md names $name, which is not in src/"
    status=1
  fi
done
for file in src/*.h src/*.cpp; do
  case $(basename "$file") in r_*) continue ;; esac
  if grep -Eq '#include +("r_|<R\.h>|<Rinternals\.h>|<Rcpp\.h>|<R_ext/)' "$file"; then
    echo "$file includes R's headers but has no r_ prefix"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "src/README.md names every file; only r_ files include R's headers"
exit "$status"
