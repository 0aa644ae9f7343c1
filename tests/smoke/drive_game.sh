#!/usr/bin/env bash
# Drives the real game executable on a running X server with real key and pointer events:
# Enter starts a race, Up moves the car, Escape pauses, "Back Menu" leads to the name entry,
# a typed name with a Turkish letter and "OK" store the record. Checks screen dumps and the file.
# The run is recorded as a journal, and its replay on the scripted backend must store the same record.
# Usage: drive_game.sh GAME CLOSE_WINDOW REPLAY ASSETS_DIR FB_DIR WORK_DIR   (DISPLAY set, dumps in FB_DIR)
# ZARVOLA_SMOKE_PACE (default 1) stretches every wait and key hold, for a game that draws few frames a
# second (software GL under Wine on a busy machine): a key must be down over at least one frame's sample.
set -euo pipefail
game="$1" close_window="$2" replay="$3" assets="$4" fb="$5" work="$6"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shots="$work/shots"
mkdir -p "$work/doku" "$shots"
cp -r "$assets"/. "$work/doku/"
rm -f "$work/doku/skor.ytl"

fail() { echo "SMOKE FAIL: $*" >&2; exit 1; }
pace="${ZARVOLA_SMOKE_PACE:-1}"
wait_for() { sleep "$(python3 -c "print($1 * $pace)")"; }
# Dumps are copied at once and turned into pictures at the end, so the race is not kept waiting.
shot() { cp "$fb/Xvfb_screen0" "$shots/$1.xwd"; }
picture() { python3 "$here/xwd_to_png.py" "$shots/$1.xwd" "$shots/$1.png"; }
# Mean brightness of a screen rectangle in a dump (x y w h).
region() { python3 "$here/screen_region.py" "$shots/$1.png" "$2" "$3" "$4" "$5"; }

# No window manager runs: focus follows the pointer, which must be over the game window before keys
# are sent. The game moves its own pointer by relative motion, accelerated: a move of more than six
# counts in one frame counts double, so each move below is sent as one event of half the distance.
xdotool mousemove 512 384
# A settings folder of the run's own: the player's settings never choose how this window opens.
(cd "$work" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy ZARVOLA_JOURNAL="$work/run.journal" exec "$game") >"$work/game.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# The window may take a while (Wine starts its own services first); a game that died ends the wait.
for _ in $(seq 1 600); do
  xdotool search --name "Araba Model Test" >/dev/null 2>&1 && break
  kill -0 $pid 2>/dev/null || fail "the game ended before its window appeared: $(tail -3 "$work/game.log")"
  sleep 0.2
done
wait_for 4
shot menu

xdotool keydown Return; wait_for 0.6
# Up as soon as the race starts, and Escape within a second: no computer taxi reaches the first
# checkpoint that soon, so nobody has scored and "Back Menu" leads to the name entry.
xdotool keyup Return keydown Up
wait_for 0.6
shot race_moved
xdotool keydown Escape; wait_for 0.3; xdotool keyup Escape keyup Up
wait_for 1
shot paused

# Into the top-left corner, where the pointer stops, then over "Back Menu" (430..630 x 330..380).
xdotool mousemove_relative -- -600 -600
wait_for 0.8
xdotool mousemove_relative -- 250 177
wait_for 0.8
xdotool mousedown 1; wait_for 0.6; xdotool mouseup 1
wait_for 1.5
shot name_entry

# The Turkish letter goes in as its own key, by its keysym: on a Turkish layout that is the real key a
# player presses. Typed as text, xdotool names it by its Unicode keysym, finds no key for that, and binds
# one for a moment; Wine reads the key only when the game next takes its messages, after that binding
# is gone, and so sees no letter at all.
xdotool type --delay 250 "Ay"
xdotool key --delay 250 scedilla
xdotool type --delay 250 "e"
wait_for 1
shot name_typed
# From (500, 354) to the "OK" button (700..900 x 650..700).
xdotool mousemove_relative -- 150 160
wait_for 1.5
xdotool mousedown 1; wait_for 0.6; xdotool mouseup 1
wait_for 1.5
shot menu_again

for name in menu race_moved paused name_entry name_typed menu_again; do picture "$name"; done
# The menu's "New Game" button (710..910 x 180..230) is gone once the race runs.
menu_button=$(region menu 720 190 180 30)
race_there=$(region race_moved 720 190 180 30)
python3 -c "import sys; sys.exit(0 if abs($menu_button - $race_there) > 8 else 1)" || fail "Enter did not start a race"
# The speedometer (around 770..960 x 555..745) reads 0 in the menu and more once the car moves.
python3 "$here/screen_region.py" --differ "$shots/menu.png" "$shots/race_moved.png" 780 560 180 180 \
  || fail "holding Up did not move the car"
# The pause screen's "Resume" button sits at 430..630 x 250..300, dark enough for white text.
resume=$(region paused 440 255 180 40)
python3 -c "import sys; sys.exit(0 if $resume < 90 else 1)" || fail "Escape did not pause (brightness $resume)"

[ -f "$work/doku/skor.ytl" ] || fail "no record was stored"
size=$(stat -c %s "$work/doku/skor.ytl")
[ "$size" -eq 36 ] || fail "record is $size bytes"
name=$(head -c 5 "$work/doku/skor.ytl" | od -An -tx1 | tr -d ' \n')
[ "$name" = "4179fe6500" ] || fail "stored name bytes are $name, expected Ay\\xFEe"

"$close_window" "Araba Model Test"
for _ in $(seq 1 "$((50 * pace))"); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the game did not end after its window was closed"
wait $pid; status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# The recorded run, replayed in a fresh folder, plays out the same way and stores the same bytes.
mkdir -p "$work/replay/doku"
cp -r "$assets"/. "$work/replay/doku/"
rm -f "$work/replay/doku/skor.ytl"
(cd "$work/replay" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$replay" "$work/run.journal") \
  >"$work/replay.log" 2>&1 || fail "the replay failed: $(tail -1 "$work/replay.log")"
# The replay keeps its record in a folder of its own and prints it.
grep -qx "record $(od -An -v -tx1 "$work/doku/skor.ytl" | tr -d ' \n')" "$work/replay.log" ||
  fail "the replay stored another record"
grep -q "game state 1$" "$work/replay.log" || fail "the replay ended elsewhere: $(tail -1 "$work/replay.log")"
echo "smoke: race, pause, name entry and record all seen; screens in $shots"
