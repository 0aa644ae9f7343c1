#!/usr/bin/env bash
# Sets up, builds and runs every test headless; ends with the test runner's summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
