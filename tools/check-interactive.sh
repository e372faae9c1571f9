#!/bin/sh
# Types the README's R code and every help page's examples into interactive
# R sessions (R --interactive, stdin from a file: interactive() is TRUE, as
# at a terminal), with cli installed, so the paths only a user at a prompt
# takes (progress bars) run too. Twice: with cli's defaults, and with bars
# shown at once (and then the bars must be drawn). Fails on any error: R's exit status (an error hook quits
# with status 3), a session that stops before its last line, or an
# "Error" that R printed.
set -eu
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib"
R CMD INSTALL --no-test-load --library="$work/lib" . >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
export R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}"
Rscript -e 'if (!requireNamespace("cli", quietly = TRUE)) stop("cli is not installed")'

status=0
for variant in defaults bars; do
  case "$variant" in
    defaults) setup="" ;;
    bars) setup="options(cli.progress_show_after = 0)" ;;
  esac
  Rscript tools/interactive-sessions.R README.md "$work/$variant" "$setup"
  for script in "$work/$variant"/*.R; do
    name=$(basename "$script" .R)
    log="$work/$variant-$name.log"
    rc=0
    # The session's own folder, as a user's would be.
    (cd "$work" && LANGUAGE=en R --interactive --no-save --no-restore --quiet \
       <"$script" >"$log" 2>&1) || rc=$?
    problem=""
    if [ "$rc" -ne 0 ]; then
      problem="R exited with status $rc"
    elif ! grep -q "^<<interactive check: $name got through>>" "$log"; then
      problem="the session stopped before its end"
    elif grep -q "^Error" "$log"; then
      problem="R printed an error"
    elif [ "$variant" = bars ] && [ "$name" = progress ] &&
         ! { grep -q "^Judging files" "$log" && grep -q "^Converting to UTF-8" "$log"; }; then
      problem="no progress bar was drawn"
    fi
    if [ -n "$problem" ]; then
      echo "FAILED: $name ($variant): $problem"
      sed 's/^/  | /' "$log"
      status=1
    else
      echo "ok: $name ($variant)"
    fi
  done
done
exit $status
