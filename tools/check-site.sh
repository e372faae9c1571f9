#!/bin/sh
# Checks the built website (docs/) in headless Chromium: every page loads
# and renders, no internal link or image is broken; screenshots of the home
# page, a reference page and an article go to site-screenshots/ (or the
# folder given). Installs playwright-core from npm into tools/site the first
# time; Chromium is the system's (Debian: apt-get install chromium).
set -eu
cd "$(dirname "$0")/.."
shots=${1:-site-screenshots}
[ -d docs ] || { echo "no docs/: build the site first (sh tools/quickstart.sh site)" >&2; exit 1; }
if [ ! -d tools/site/node_modules/playwright-core ]; then
  (cd tools/site && npm ci --no-audit --no-fund)
fi
node tools/site/check-site.mjs docs "$shots"
