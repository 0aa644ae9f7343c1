#!/usr/bin/env bash
# Drives the real game on a running 1920x1080 X server without a window manager, with real key and
# pointer events, and checks the window's geometry, screen dumps, the settings file and the journal.
# Usage: drive_window.sh GAME CLOSE_WINDOW FOCUS_WINDOW ASSETS_DIR FB_DIR WORK_DIR   (DISPLAY set)
set -euo pipefail
game="$1" close_window="$2" focus_window="$3" assets="$4" fb="$5" work="$6"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shots="$work/shots"
mkdir -p "$work/doku" "$shots" "$work/config"
cp -r "$assets"/. "$work/doku/"
title="Araba Model Test"
settings="$work/config/zarvola/settings.ini"

fail() { echo "WINDOW FAIL: $*" >&2; exit 1; }
shot() { cp "$fb/Xvfb_screen0" "$shots/$1.xwd"; }
# The software renderer on a busy machine may take a second or more per frame, so every check of what
# the game shows waits for it: poll SECONDS COMMAND... reruns the command until it succeeds.
poll() {
  local seconds="$1"
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.5
  done
}
region() { python3 "$here/xwd_region.py" "$shots/$1.xwd" "$2" "$3" "$4" "$5"; }
below() { python3 -c "import sys; sys.exit(0 if $1 < $2 else 1)"; }
# The game window's place and size on the screen, as "x y width height".
geometry() {
  local id
  id=$(xdotool search --name "$title" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y $WIDTH $HEIGHT"
}
at_geometry() { [ "$(geometry)" = "$1" ]; }
# Waits for the window to take the geometry $1 (it moves as soon as the game handles the key's event).
expect_geometry() {
  poll 60 at_geometry "$1" || fail "$2: window at $(geometry), expected $1"
  echo "geometry: $(geometry)"
}
# True once the dump shows the picture: its middle is no longer black.
shows_picture() { shot "$1" && below 20 "$(region "$1" "$2" "$3" "$4" "$5")"; }
setting() { grep -E "^window = " "$settings" 2>/dev/null | sed 's/^window = //'; }

# The system pointer at the centre of the desktop when the game starts.
xdotool mousemove 960 540
(cd "$work" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy ZARVOLA_JOURNAL="$work/run.journal" \
  exec "$game") >"$work/game.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
xdotool search --sync --name "$title" >/dev/null
poll 120 shows_picture full 250 10 1420 1060 || fail "no picture after two minutes"
sleep 2

# Full screen by default: the window covers the desktop by itself, though no window manager acts on
# the request, and the 4:3 picture stands in the middle with black bars of 240 pixels either side.
expect_geometry "0 0 1920 1080" "full screen at start"
shot full
left=$(region full 0 0 236 1080); right=$(region full 1684 0 236 1080); picture=$(region full 250 10 1420 1060)
echo "full screen: left bar $left, right bar $right, picture $picture"
below "$left" 1 && below "$right" 1 || fail "the bars are not black"
below 20 "$picture" || fail "no picture between the bars"
[ -f "$settings" ] && fail "a settings file was written before any choice"

# F11: a 1024x768 window in the middle of the desktop, the picture filling it; remembered. Until the
# game presents its next frame the resized window still holds a corner of the last full-screen one,
# whose left bar is black: the window's left edge shows the new picture's own content once it is there.
xdotool key F11
expect_geometry "448 156 1024 768" "after F11"
fills_window() { shot window && below 20 "$(region window 448 156 24 768)" && below 20 "$(region window 1448 156 24 768)"; }
poll 60 fills_window || fail "the window's edges show no picture: $(region window 448 156 24 768), $(region window 1448 156 24 768)"
outside=$(region window 0 0 440 1080); inside=$(region window 452 160 1016 760)
echo "window: outside $outside, inside $inside, left edge $(region window 448 156 24 768)"
below "$outside" 1 || fail "the desktop around the window is not bare"
[ "$(setting)" = "window" ] || fail "the settings file says '$(setting)' after F11"

# Alt+Enter: full screen again, remembered, and the menu does not take that Enter as its own.
xdotool key alt+Return
expect_geometry "0 0 1920 1080" "after Alt+Enter"
# Some frames to show whether the menu took the Enter (a race starts the frame after its release).
sleep 8
shot full_again
[ "$(setting)" = "fullscreen" ] || fail "the settings file says '$(setting)' after Alt+Enter"
# "New Game" (710..910 x 180..230 of the picture) is on screen at 1238..1518 x 253..323 in both dumps.
before=$(region full 1250 262 250 50); after=$(region full_again 1250 262 250 50)
echo "New Game button: $before before, $after after Alt+Enter"
python3 -c "import sys; sys.exit(0 if abs($before - $after) < 8 else 1)" || fail "Alt+Enter left the menu"

# The game's pointer starts at the picture's centre (512, 384): moved by (288, -180) in game pixels it
# is over "New Game" (a move of more than six counts is doubled, so half of it is sent in one event).
xdotool mousemove_relative -- 144 -90
sleep 4
xdotool mousedown 1; sleep 4; xdotool mouseup 1
race_started() { shot race && python3 -c "import sys; sys.exit(0 if abs($before - $(region race 1250 262 250 50)) > 8 else 1)"; }
poll 60 race_started || fail "the click at the centre-based place started no race"
echo "New Game button area in the race: $(region race 1250 262 250 50)"

# Focus to no window: the race pauses. Motion made meanwhile is dropped when the focus comes back.
"$focus_window" none
# The pause screen draws no town: below its panel (50..970 x 50..710 of the picture) the frame keeps
# its clear colour (128, 153, 204), mean 161.7; at 980..1020 x 720..760 that is 1618..1674 x 1012..1068.
paused() { shot unfocused && python3 -c "import sys; sys.exit(0 if abs($(region unfocused 1620 1014 52 52) - 161.7) < 4 else 1)"; }
poll 60 paused || fail "losing the focus did not pause the race: $(region unfocused 1620 1014 52 52)"
echo "below the panel while unfocused: $(region unfocused 1620 1014 52 52)"
xdotool mousemove_relative -- 300 200
sleep 3
"$focus_window" "$title"
# Time for some frames to take the mouse back before the last, small move.
sleep 8
xdotool mousemove_relative -- 2 1
sleep 5

"$close_window" "$title"
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the game did not end after its window was closed"
wait $pid || fail "the game ended with status $?"
trap - EXIT

figures=$(python3 "$here/journal_figures.py" "$work/run.journal")
echo "$figures"
grep -qx "start 512 384" <<<"$figures" || fail "the game's pointer did not start at the picture's centre"
grep -q "^focus_back [0-9]" <<<"$figures" || fail "the journal holds no return of the focus"
grep -qx "moved_after 2 1" <<<"$figures" || fail "motion from while the window was away reached the game"

# --window starts in the window, whatever the settings file says.
(cd "$work" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy exec "$game" --window) >"$work/game2.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
xdotool search --sync --name "$title" >/dev/null
expect_geometry "448 156 1024 768" "started with --window"
"$close_window" "$title"
wait $pid || fail "the game ended with status $?"
trap - EXIT
"$game" --bogus 2>/dev/null && fail "an unknown option was accepted"
for dump in "$shots"/*.xwd; do python3 "$here/../smoke/xwd_to_png.py" "$dump" "${dump%.xwd}.png"; done
echo "window: toggles, bars, pointer start and focus all seen; screens in $shots"
