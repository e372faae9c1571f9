#!/bin/sh
# Runs the whole test suite against uchardet 0.0.8, the release Debian 13,
# Ubuntu 24.04, Fedora and Homebrew ship (Debian 12 ships 0.0.7). Builds it
# from Debian 13's source package into a private prefix, installs Lorvane
# against it through PKG_CONFIG_PATH, and runs the tests with that library
# first on the loader's path. The archive's address is taken from this
# machine's own apt sources.
set -eu
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
  "$work/lib" "$work/build"

# The first Debian archive this machine uses, from either sources format.
archive=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
  awk '/^URIs:/ { print $2; exit }')
if [ -z "$archive" ]; then
  archive=$(cat /etc/apt/sources.list 2>/dev/null |
    awk '$1 == "deb" && $2 !~ /^\[/ { print $2; exit }')
fi
[ -n "$archive" ] || { echo "no apt archive found in this machine's sources" >&2; exit 1; }
cat > "$work/trixie.sources" <<EOT
Types: deb-src
URIs: $archive
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOT
apt_private="-o Dir::Etc::sourcelist=$work/trixie.sources -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache"
# shellcheck disable=SC2086
apt-get $apt_private update
# shellcheck disable=SC2086
(cd "$work/build" && apt-get $apt_private source uchardet)

src=$(ls -d "$work"/build/uchardet-*/)
cmake -S "$src" -B "$work/build/out" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$work/prefix" -DCMAKE_INSTALL_LIBDIR=lib \
  -DBUILD_BINARY=OFF -DBUILD_STATIC=OFF
cmake --build "$work/build/out" -j 2
cmake --install "$work/build/out"

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
version=$(pkg-config --modversion uchardet)
echo "uchardet $version in $work/prefix"
[ "$version" = "0.0.8" ] || { echo "expected uchardet 0.0.8" >&2; exit 1; }
# R puts its own library path (which holds the system's uchardet) before
# LD_LIBRARY_PATH, so the private build goes first in R's own variable.
export R_LD_LIBRARY_PATH="$work/prefix/lib:$(R RHOME)/lib:/usr/lib/$(gcc -print-multiarch)"
R CMD INSTALL --preclean --clean --library="$work/lib" .
export R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}"
# Prove the tests run against the private build, then run them.
Rscript -e 'library(Lorvane); maps <- readLines("/proc/self/maps");
  used <- unique(sub(".* ", "", grep("libuchardet", maps, value = TRUE)));
  cat("Lorvane uses", used, "\n");
  if (!length(used) || !all(startsWith(used, dirname(Sys.getenv("PKG_CONFIG_PATH"))))) quit(status = 1)'
Rscript tools/run-tests.R
