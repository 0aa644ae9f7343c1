#!/usr/bin/env bash
# Renders the README's screenshot, docs/screenshot.png: a frame of a race drawn headless with the generated assets,
# taken by the screenshot test, which walks every screen. Run it again whenever the picture of a race changes.
# Usage: scripts/screenshot.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
# The shot that shows a race best: the start view, after two seconds of driving.
shot=race_camera3

"$root/scripts/setup.sh" --tests --no-build "$build"
cmake --build "$build" -j "$(nproc)" --target test_screenshots zarvola_assets
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
(cd "$shots" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZARVOLA_SHOTS="$shots" \
  ZARVOLA_ASSETS="$build/game/doku" "$build/tests/test_screenshots" --gtest_brief=1)
[ -f "$shots/$shot.png" ] || { echo "screenshot.sh: the test wrote no $shot.png" >&2; exit 1; }
mkdir -p "$root/docs"
cp "$shots/$shot.png" "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png"
