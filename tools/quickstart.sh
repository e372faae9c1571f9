#!/bin/sh
# Sets up what Lorvane needs, installs it from this checkout, then runs the
# demo, the test suite or the benchmark:
#
#   sh tools/quickstart.sh demo    # detect the charsets of the shipped samples
#   sh tools/quickstart.sh test    # run the whole test suite
#   sh tools/quickstart.sh bench   # run the benchmarks (see below)
#   sh tools/quickstart.sh site    # build the website into docs/
#
# Lorvane is installed from the tarball `R CMD build` makes, so that the
# articles (vignettes) come with it. On Debian and Ubuntu whatever is
# missing (R, a compiler, Rcpp, uchardet and its headers, pkg-config, knitr,
# rmarkdown and pandoc to build the articles, and testthat or bench) is
# installed with apt-get, as root or through sudo (pkgdown too for the site
# task). Elsewhere, install those yourself first.
#
# The bench task runs bench/benchmark.R, bench/threads.R, bench/accuracy.R,
# bench/files.R and bench/detect-files.R (on a 0.5 GB file unless
# LORVANE_BENCH_GB says otherwise), and says how long each took. It also installs the peers the
# benchmarks compare with (stringi, readr, Python's chardet and
# charset_normalizer) when they are missing and apt-get is there; without
# them their rows are left out. A missed target is reported, not a failure.
# The figures the articles show are copied into vignettes/results.
set -eu

cd "$(dirname "$0")/.."

task=${1:-demo}
case "$task" in
  demo|test|bench|site) ;;
  *) echo "usage: sh tools/quickstart.sh demo|test|bench|site" >&2; exit 2 ;;
esac

have_r_package() {
  Rscript -e "quit(status = !requireNamespace('$1', quietly = TRUE))" \
    >/dev/null 2>&1
}

missing=""
command -v Rscript >/dev/null 2>&1 || missing="$missing R"
command -v pkg-config >/dev/null 2>&1 || missing="$missing pkg-config"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
pkg-config --exists uchardet 2>/dev/null || missing="$missing uchardet"
if [ -z "$missing" ]; then
  for p in Rcpp knitr rmarkdown; do
    have_r_package $p || missing="$missing $p"
  done
  command -v pandoc >/dev/null 2>&1 || missing="$missing pandoc"
  case "$task" in
    test) have_r_package testthat || missing="$missing testthat" ;;
    bench)
      have_r_package bench || missing="$missing bench"
      ;;
    site)
      have_r_package pkgdown || missing="$missing pkgdown"
      ;;
  esac
fi

# The peers of the bench task: optional. They are installed with apt-get
# when it is there; otherwise their rows are left out.
have_python_module() {
  for python in /usr/bin/python3 python3; do
    if command -v "$python" >/dev/null 2>&1 &&
       "$python" -c "import $1" >/dev/null 2>&1; then
      return 0
    fi
  done
  return 1
}
peers=""
if [ "$task" = bench ]; then
  if command -v Rscript >/dev/null 2>&1; then
    have_r_package stringi || peers="$peers r-cran-stringi"
    have_r_package readr || peers="$peers r-cran-readr"
  else
    peers="$peers r-cran-stringi r-cran-readr"
  fi
  have_python_module chardet || peers="$peers python3-chardet"
  have_python_module charset_normalizer || peers="$peers python3-charset-normalizer"
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
fi
if [ -n "$missing" ]; then
  echo "Installing what is missing:$missing"
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "No apt-get here: install R, Rcpp, pkg-config, the uchardet" >&2
    echo "development files and the R packages the task needs" >&2
    echo "(knitr, rmarkdown and pandoc; testthat; bench; pkgdown) yourself." >&2
    exit 1
  fi
  packages="r-base-dev r-cran-rcpp libuchardet-dev pkg-config r-cran-knitr r-cran-rmarkdown pandoc"
  case "$task" in
    test) packages="$packages r-cran-testthat" ;;
    bench) packages="$packages r-cran-bench" ;;
    site) packages="$packages r-cran-pkgdown" ;;
  esac
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y \
    --no-install-recommends $packages
fi
if [ -n "$peers" ]; then
  if command -v apt-get >/dev/null 2>&1; then
    echo "Installing the peers the benchmarks compare with:$peers"
    [ -n "$missing" ] || $sudo apt-get update || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y \
      --no-install-recommends $peers ||
      echo "Could not install$peers: the benchmarks leave out their rows." >&2
  else
    echo "Not installed:$peers; the benchmarks leave out their rows." >&2
  fi
fi

# Install into the first library R uses, or the user's own library when
# that one is not writable (no root).
lib=$(Rscript -e 'cat(.libPaths()[1])')
if [ ! -w "$lib" ]; then
  lib=$(Rscript -e 'cat(path.expand(Sys.getenv("R_LIBS_USER")))')
  mkdir -p "$lib"
fi
# Built in a folder of its own, so the checkout gets no tarball; the build
# compiles the package once to run the articles, the install once more.
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
root=$PWD
jobs=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
export MAKEFLAGS="${MAKEFLAGS:--j$jobs}"
(cd "$build" && R CMD build "$root")
R CMD INSTALL --clean --library="$lib" "$build"/Lorvane_*.tar.gz
export R_LIBS="$lib${R_LIBS:+:$R_LIBS}"

case "$task" in
  demo) Rscript -e 'demo("samples", package = "Lorvane", ask = FALSE, echo = FALSE)' ;;
  test) Rscript tools/run-tests.R ;;
  bench)
    : "${LORVANE_BENCH_GB:=0.5}"
    export LORVANE_BENCH_GB
    start=$(date +%s)
    for script in benchmark.R threads.R accuracy.R files.R detect-files.R; do
      echo "== bench/$script"
      before=$(date +%s)
      Rscript "bench/$script"
      echo "== bench/$script took $(( $(date +%s) - before )) s"
    done
    echo "== the bench task took $(( $(date +%s) - start )) s"
    for figure in results.md results.png threads.md threads.png files.md \
                  detect-files.md accuracy.md columns.md mojibake.md \
                  mojibake-catalogues.md cache-size.md; do
      [ ! -f "bench/$figure" ] || cp "bench/$figure" vignettes/results/
    done
    ;;
  site) sh tools/build-site.sh ;;
esac
