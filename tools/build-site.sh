#!/bin/sh
# Builds the package's website with pkgdown into docs/ from the installed
# Lorvane (tools/quickstart.sh site installs it first). The articles read
# the figures of the last benchmark run from vignettes/results; nothing is
# timed here. pkgdown is told there is no network: it would otherwise ask
# CRAN and Bioconductor whether the package is theirs.
set -eu
cd "$(dirname "$0")/.."
rm -rf docs
Rscript -e 'options(pkgdown.internet = FALSE)
  pkgdown::build_site(devel = FALSE, new_process = FALSE, install = FALSE,
                      preview = FALSE)'
# The README links the articles' sources (vignettes/*.Rmd), which is right
# where it is read with the code; on the website they are the articles.
sed 's#href="vignettes/\([A-Za-z0-9_-]*\)\.Rmd"#href="articles/\1.html"#g' \
  docs/index.html > docs/index.html.new
mv docs/index.html.new docs/index.html
echo "The website is in docs/: open docs/index.html"
