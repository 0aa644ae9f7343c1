#!/usr/bin/env bash
# The frame benchmark in headless Chromium beside the Linux one on the GLES 2 back end: builds the Linux
# benchmark and assets (build-bench, as scripts/bench.sh), the benchmark page with Emscripten
# (build-web/cmake, target bench_site, over build-bench's assets), then prints both tables and the ratios;
# then, over the site scripts/web.sh assembled, its first frame on a throttled network (bench/web/first_frame.js).
# Usage: scripts/bench_web.sh [--frames N] [--startups N]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux="$root/build-bench"
jobs="$(nproc)"
[ "$jobs" -le 2 ] || jobs=2

. "$root/scripts/install_missing.sh"
install_missing emscripten node-acorn chromium googletest python3
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v npm >/dev/null || install_missing npm
[ -d "$root/tests/web/node_modules/puppeteer-core" ] ||
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

switch=()
dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed" || switch=(-DZARVOLA_TESTS=OFF)
cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release "${switch[@]}" >/dev/null
cmake --build "$linux" -j "$jobs" --target bench_frames zarvola_assets

# The page's build needs the test support (the journal builder), so it is configured with the tests.
emcmake cmake -S "$root" -B "$root/build-web/cmake" -DCMAKE_BUILD_TYPE=Release -DZARVOLA_TESTS=ON \
  -DZARVOLA_LINUX_BUILD="$linux" >/dev/null
cmake --build "$root/build-web/cmake" -j "$jobs" --target bench_site

SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  node "$root/bench/web/bench.js" "$root/build-web/cmake/tests/web/bench-site" "$linux/bench/bench_frames" \
  "$linux/game" "$@"

# The whole site's first frame on a throttled network (10 Mbit/s, 40 ms, empty cache), when
# scripts/web.sh has assembled it.
if [ -f "$root/build-web/site/index.html" ]; then
  node "$root/bench/web/first_frame.js" "$root/build-web/site" --loads 5
fi
