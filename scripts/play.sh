#!/usr/bin/env bash
# Installs what playing needs (only what is missing), builds the game and its generated assets and nothing
# else (the tests and the benchmark are left to scripts/test.sh and scripts/bench.sh), and starts the game in
# the folder that holds its doku/. Arguments go to the game (--window, --fullscreen).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc)"

echo "play.sh: checking the Debian packages the game needs, installing any that are missing, and configuring"
"$root/scripts/setup.sh" --no-build "$build"
echo "play.sh: building the game (build/zarvola)"
cmake --build "$build" --target zarvola -j "$jobs"
echo "play.sh: building the asset generator and generating the assets (build/game/doku)"
cmake --build "$build" --target zarvola_assets -j "$jobs"
echo "play.sh: starting the game"
cd "$build/game"
exec "$build/zarvola" "$@"
