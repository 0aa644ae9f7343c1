#!/usr/bin/env bash
# Builds the frame benchmark and the generated assets, then runs it from the folder that holds doku/.
# Usage: scripts/bench.sh [build-dir] [--renderer=gles2] [--frames N] [--startups N]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build="$1"; shift; fi
# The benchmark needs none of the tests: where scripts/test.sh has not installed the test framework, leave them out.
switch=()
dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed" || switch=(-DZARVOLA_TESTS=OFF)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${switch[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_frames zarvola_assets
cd "$build/game"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$build/bench/bench_frames" "$@"
