#!/usr/bin/env bash
# Runs the real game on a 1920x1080 X server (Xvfb, no window manager): full screen and window toggles,
# the scaled picture with its bars, the pointer's start, and focus changes.
# Usage: window_test.sh GAME CLOSE_WINDOW FOCUS_WINDOW ASSETS_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
work="$(mktemp -d /tmp/zarvola-window.XXXXXX)"
mkdir -p "$work/fb"
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1920x1080x24 -br -fbdir $work/fb" \
  bash "$here/drive_window.sh" "$1" "$2" "$3" "$4" "$work/fb" "$work"
