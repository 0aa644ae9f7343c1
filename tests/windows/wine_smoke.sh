#!/usr/bin/env bash
# The real zarvola.exe under Wine on Xvfb, driven with real key and pointer events exactly as the Linux
# smoke test drives the Linux game; its journal is then replayed on Linux and must store the same record.
# With the Windows replay as well, the journal is replayed on both systems, and the two must end the race
# alike: the same race frames, the same hash of every car's record at the last of them, the same
# checkpoint counts.
# Usage: wine_smoke.sh GAME_EXE CLOSE_WINDOW REPLAY ASSETS_DIR WINE_PREFIX [WINDOWS_REPLAY_EXE]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$1" close_window="$2" replay="$3" assets="$4" windows_replay="${6:-}"
for tool in wine xvfb-run xdotool setxkbmap; do command -v $tool >/dev/null || { echo "$tool missing"; exit 77; }; done
. "$here/wine_prefix.sh" "$5"
work="$(mktemp -d /tmp/zarvola-wine-smoke.XXXXXX)"
# Sound goes to ALSA's null device (ALSA reads ~/.asoundrc, so the run has a home of its own): a machine
# without a sound card would otherwise open the run with the game's no-device box.
export HOME="$work/home"
mkdir -p "$HOME"
printf 'pcm.!default {\n    type null\n}\n' >"$HOME/.asoundrc"
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
# A server still lingering from earlier runs (or from the line above) keeps the display it started
# with, which is not this run's: it ends first.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
# ZARVOLA_BOARD_CHECK="BOARD VERIFY PLATFORM": the run goes to a record board after the Windows replay below,
# not from the driver.
board_check="${ZARVOLA_BOARD_CHECK:-}"
unset ZARVOLA_BOARD_CHECK
mkdir -p "$work/fb"
cp "$exe" "$work/zarvola.exe"
# The driver starts GAME with ZARVOLA_JOURNAL set to a path under /tmp, which Wine reads on drive Z:.
printf '#!/bin/sh\nexec wine "%s/zarvola.exe"\n' "$work" >"$work/game"
chmod +x "$work/game"
status=0
# Software GL under Wine draws a frame in a few hundred milliseconds on a busy machine: the driver waits
# for each step's effect on the screen four times as long as on Linux.
# Wine reads the keyboard layout once, at start, so the Turkish letter the driver types must be on a key
# from the start: the X server gets the Turkish layout a Turkish player would have.
export ZARVOLA_SMOKE_PACE="${ZARVOLA_SMOKE_PACE:-4}"
xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $work/fb" \
  bash -c 'setxkbmap tr && exec bash "$@"' driver "$here/../smoke/drive_game.sh" \
  "$work/game" "$close_window" "$replay" "$assets" "$work/fb" "$work" || status=$?
wineserver -k 2>/dev/null || true
if [ "$status" -eq 0 ] && [ -n "$windows_replay" ]; then
  mkdir -p "$work/wine-replay/doku"
  cp -r "$assets"/. "$work/wine-replay/doku/"
  rm -f "$work/wine-replay/doku/skor.ytl"
  (cd "$work/wine-replay" && xvfb-run -a wine "$windows_replay" "$work/run.journal") 2>/dev/null | tr -d '\r' \
    >"$work/wine-replay.log" || true
  linux_end=$(grep '^race frames' "$work/replay.log" || true)
  windows_end=$(grep '^race frames' "$work/wine-replay.log" || true)
  echo "replayed on Linux:   $linux_end"
  echo "replayed on Windows: $windows_end"
  if [ -z "$linux_end" ] || [ "$linux_end" != "$windows_end" ]; then
    echo "SMOKE FAIL: the journal ends the race differently on the two systems" >&2
    status=1
  elif ! grep -qx "record $(od -An -v -tx1 "$work/doku/skor.ytl" | tr -d ' \n')" "$work/wine-replay.log"; then
    echo "SMOKE FAIL: the Windows replay stored another record" >&2
    status=1
  fi
fi
# The record board, verifying with the Linux replay, must count every car's checkpoints as the Windows replay
# did, and take the name the Windows game stored.
if [ "$status" -eq 0 ] && [ -n "$board_check" ]; then
  read -r board_program verify_program platform <<<"$board_check"
  bash "$here/../board/verify_recorded.sh" "$board_program" "$verify_program" "$assets" "$work/run.journal" \
    "$work/doku/skor.ytl" "$platform" "$([ -n "$windows_replay" ] && echo "$work/wine-replay.log")" || status=1
fi
[ "$status" -eq 0 ] && echo "wine smoke: journal and screens in $work"
exit "$status"
