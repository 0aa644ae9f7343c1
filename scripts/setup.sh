#!/usr/bin/env bash
# Installs the Debian packages that building and running the game need (only those missing), then configures and
# builds it. With --tests it also installs the packages that only the tests use, and builds the tests.
# Usage: scripts/setup.sh [--tests] [--no-build] [build-dir] [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tests=0
build_it=1
while [ $# -gt 0 ]; do
  case "$1" in
  --tests) tests=1; shift ;;
  --no-build) build_it=0; shift ;;
  *) break ;;
  esac
done
build="${1:-$root/build}"
shift || true

# Building and running: compiler and build tools, the libraries the game links, the GL driver, and what the asset
# generator reads (FreeType, the DejaVu fonts) and writes with (LAME), and the record board's HTTP, JSON, stores,
# zlib and hashing. One package per line of purpose.
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libgles-dev
  libpng-dev
  libfreetype-dev fonts-dejavu-core
  libmp3lame-dev
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev zlib1g-dev libssl-dev
  libcurl4-openssl-dev
)
# Only the tests use these: the unit-test framework; EGL for SDL's off-screen driver; clang for the fuzzers and
# clang-format 14 for the format check; an X server and its tools for the real-window tests; the checkers of the
# desktop entry, the AppStream metadata, the manual page and the Debian package; PostgreSQL for the board's tests.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  libegl1 libegl-mesa0
  clang clang-format-14
  xvfb xauth xdotool
  desktop-file-utils appstream man-db lintian
  postgresql
)

. "$(dirname "${BASH_SOURCE[0]}")/install_missing.sh"
wanted=("${PACKAGES[@]}")
[ "$tests" -eq 0 ] || wanted+=("${TEST_PACKAGES[@]}")
install_missing "${wanted[@]}"

# Without the test framework the tests cannot even be configured, so a build for playing leaves them out; with it,
# the build keeps whatever the build folder chose before.
switch=()
if [ "$tests" -eq 1 ]; then
  switch=(-DZARVOLA_TESTS=ON)
elif ! installed libgtest-dev || ! installed libgmock-dev; then
  switch=(-DZARVOLA_TESTS=OFF)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${switch[@]}" "$@" >/dev/null
[ "$build_it" -eq 0 ] || cmake --build "$build" -j "$(nproc)"
