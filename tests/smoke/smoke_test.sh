#!/usr/bin/env bash
# Runs the real game executable on a real X server (Xvfb) and drives it as a player would.
# Usage: smoke_test.sh GAME CLOSE_WINDOW REPLAY ASSETS_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
work="$(mktemp -d /tmp/zarvola-smoke.XXXXXX)"
mkdir -p "$work/fb"
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $work/fb" \
  bash "$here/drive_game.sh" "$1" "$2" "$3" "$4" "$work/fb" "$work"
