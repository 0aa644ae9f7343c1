#!/usr/bin/env bash
# Drives the real game executable on a running X server with real key && pointer events:
# Enter starts a race, Up moves the car, Escape pauses, "Back Menu" leads to the name entry,
# a typed name with a Turkish letter && "OK" store the record. Checks screen dumps && the file.
# The run is recorded as a journal, && its replay on the scripted backend must store the same record.
# Usage: drive_game.sh GAME CLOSE_WINDOW REPLAY ASSETS_DIR FB_DIR WORK_DIR   (DISPLAY set, dumps in FB_DIR)
# Every step waits for the screen to show its effect; ZARVOLA_SMOKE_PACE (a whole number, default 1)
# multiplies how long, for a game that draws few frames a second (software GL under Wine).
set -euo pipefail
game="$1" close_window="$2" replay="$3" assets="$4" fb="$5" work="$6"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shots="$work/shots"
mkdir -p "$work/doku" "$shots"
cp -r "$assets"/. "$work/doku/"
rm -f "$work/doku/skor.ytl"

fail() { echo "SMOKE FAIL: $*" >&2; exit 1; }
pace="${ZARVOLA_SMOKE_PACE:-1}"
began=$SECONDS
step() { echo "smoke $((SECONDS - began)) s: $*"; }
# Dumps are copied as they are taken && turned into pictures at the end, so the game is not kept waiting.
shot() { cp "$fb/Xvfb_screen0" "$shots/$1.xwd"; }
picture() { python3 "$here/xwd_to_png.py" "$shots/$1.xwd" "$shots/$1.png"; }
# Mean brightness of a screen rectangle in a dump (x y w h), && the pointer's pixels there; the probe is
# built beside close_window. Every check runs many times a second, so it starts no interpreter.
probe="$(dirname "$close_window")/screen_probe"
region() { "$probe" mean "$shots/$1.xwd" "$2" "$3" "$4" "$5"; }
pointer_pixels() { "$probe" pointer "$shots/$1.xwd" "$2" "$3" "$4" "$5"; }
holds() { awk "function abs(v) { return v < 0 ? -v : v } BEGIN { exit !($1) }"; }
# The software renderer on a busy machine (or under Wine) may take a second or more a frame, && keys are
# read as a snapshot each frame: so every step waits for what the screen shows, && a key stays down until
# its effect is seen. poll SECONDS COMMAND... reruns the command until it succeeds.
poll() {
  local end=$((SECONDS + $1 * pace))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    kill -0 $pid 2>/dev/null || fail "the game ended: $(tail -3 "$work/game.log")"
    sleep 0.3
  done
}
# The menu's buttons "New Game", "Credits" && "Exit" (710..910 x 180..230, 250..300, 460..510) are
# alike && dark, && stand still while the town turns behind them.
new_game() { region "$1" 720 190 180 30; }
buttons_alike() { holds "$1 > 20 && $1 < 60 && $2 < 60 && $3 < 60 && abs($1 - $2) < 6 && abs($2 - $3) < 6 && abs($1 - $3) < 6"; }
menu_shown() {
  local first
  shot "$1" && first=$(new_game "$1") && sleep 0.5 && shot "$1" && holds "abs($first - $(new_game "$1")) < 1" &&
    buttons_alike "$first" "$(region "$1" 720 260 180 30)" "$(region "$1" 720 470 180 30)"
}
race_started() { shot race_start && holds "abs($(new_game race_start) - $menu_button) > 8"; }
# The speedometer's figure (about 866..902 x 680..702) reads 0 at the start && more once the car moves.
figure() { region "$1" 866 680 36 22; }
car_moving() { shot race_moved && holds "abs($(figure race_moved) - $start_figure) > 3"; }
# The player's checkpoint count, large under the name at the left (about 13..82 x 318..352): its white
# pixels, 31 to 33 for a "0" (its backing lets a little of the town through) and 21 for a "1".
player_count() { "$probe" white "$shots/$1.xwd" 20 322 50 24; }
first_checkpoint() { shot scored && holds "$(player_count scored) < 27"; }
# The pause screen's buttons "Resume", "Back Menu" && "Exit" (430..630 x 250..300, 330..380, 410..460).
pause_buttons() { region "$1" 440 255 180 40; }
paused() {
  shot paused && buttons_alike "$(pause_buttons paused)" "$(region paused 440 335 180 40)" "$(region paused 440 415 180 40)"
}
# The pointer's tip at (x, y): its orange arrow fills the box below && right of it.
pointer_at() { shot pointer && holds "$(pointer_pixels pointer "$1" "$2" 24 32) > 60"; }
# The name entry's "OK" button (700..900 x 650..700) is dark, the pause screen's panel there is not, and
# its "Resume" button has gone.
name_entry_shown() {
  shot name_entry && holds "$(region name_entry 710 655 180 40) < 50 && $(pause_buttons name_entry) > 60"
}
# The last letter typed lands at about 282..294 x 182..202 in the name field.
name_typed() { shot name_typed && holds "$(region name_typed 282 182 12 20) > 42"; }
# Enter && Escape act when let go, && keys are read as a snapshot each frame: a tap is held until the
# game has drawn a few frames, each of which changes the screen (the town turns in the menu, the car
# moves in the race). Three changes, in case one dump caught a frame half copied.
screen_changed() { ! cmp -s "$fb/Xvfb_screen0" "$shots/before_frame.xwd"; }
tap() {
  xdotool keydown "$1"
  for _ in 1 2 3; do
    shot before_frame
    poll 60 screen_changed || fail "the game drew no new frame while $1 was down"
  done
  xdotool keyup "$1"
}
record_stored() { [ -f "$work/doku/skor.ytl" ]; }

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
step "window open"
poll 120 menu_shown menu || fail "no menu after two minutes (New Game region $(new_game menu))"
menu_button=$(new_game menu)
step "menu shown, New Game region $menu_button"

# Up goes down in the menu, where it does nothing, so the taxi drives off with the start: it takes the
# first checkpoint, straight ahead, before any computer taxi can, && the race is paused at once. With
# the player ahead, "Back Menu" leads to the name entry.
xdotool keydown Up
tap Return
poll 60 race_started || fail "Enter did not start a race (New Game region $menu_button, then $(new_game race_start))"
start_figure=$(figure race_start)
start_count=$(player_count race_start)
step "race started, speedometer figure region $start_figure, checkpoint count white pixels $start_count"
poll 60 car_moving || fail "holding Up did not move the car (figure region $start_figure, then $(figure race_moved))"
poll 60 first_checkpoint || fail "the taxi did not take the first checkpoint (count white pixels $start_count, then $(player_count scored))"
tap Escape
poll 60 paused || fail "Escape did not pause (Resume region $(pause_buttons paused))"
xdotool keyup Up
step "paused"

# Into the top-left corner, where the pointer stops, then over "Back Menu" (430..630 x 330..380). Each
# move waits for the pointer to be drawn where it lands, so no two moves fall in one frame.
xdotool mousemove_relative -- -600 -600
poll 60 pointer_at 0 0 || fail "the pointer did not reach the corner"
xdotool mousemove_relative -- 250 177
poll 60 pointer_at 500 354 || fail "the pointer did not reach Back Menu"
xdotool mousedown 1
poll 60 name_entry_shown || fail "Back Menu did not lead to the name entry"
xdotool mouseup 1
step "name entry"

# The Turkish letter goes in as its own key, by its keysym: on a Turkish layout that is the real key a
# player presses. Typed as text, xdotool names it by its Unicode keysym, finds no key for that, && binds
# one for a moment; Wine reads the key only when the game next takes its messages, after that binding
# is gone, && so sees no letter at all.
xdotool type --delay 250 "Ay"
xdotool key --delay 250 scedilla
xdotool type --delay 250 "e"
poll 60 name_typed || fail "the typed name did not appear"
step "name typed"
# From (500, 354) to the "OK" button (700..900 x 650..700); a held button acts each frame, so the
# press ends as soon as the record is on disk (nothing lies under that spot in the menu).
xdotool mousemove_relative -- 150 160
poll 60 pointer_at 800 674 || fail "the pointer did not reach OK"
xdotool mousedown 1
poll 60 record_stored || fail "no record was stored"
xdotool mouseup 1
back_in_menu() { menu_shown menu_again && holds "abs($(new_game menu_again) - $menu_button) < 2"; }
poll 60 back_in_menu || fail "OK did not lead back to the menu"
step "back in the menu"

for name in menu race_start race_moved scored paused name_entry name_typed menu_again; do picture "$name"; done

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

# The recorded run, replayed in a fresh folder, plays out the same way && stores the same bytes.
mkdir -p "$work/replay/doku"
cp -r "$assets"/. "$work/replay/doku/"
rm -f "$work/replay/doku/skor.ytl"
(cd "$work/replay" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$replay" "$work/run.journal") \
  >"$work/replay.log" 2>&1 || fail "the replay failed: $(tail -1 "$work/replay.log")"
# The replay keeps its record in a folder of its own && prints it.
grep -qx "record $(od -An -v -tx1 "$work/doku/skor.ytl" | tr -d ' \n')" "$work/replay.log" ||
  fail "the replay stored another record"
grep -q "game state 1$" "$work/replay.log" || fail "the replay ended elsewhere: $(tail -1 "$work/replay.log")"
# With a record board at hand (ZARVOLA_BOARD_CHECK="BOARD VERIFY PLATFORM"), the run must verify there too, to
# the record this game stored and the platform it ran on.
if [ -n "${ZARVOLA_BOARD_CHECK:-}" ]; then
  read -r board_program verify_program platform <<<"$ZARVOLA_BOARD_CHECK"
  bash "$here/../board/verify_recorded.sh" "$board_program" "$verify_program" "$assets" \
    "$work/run.journal" "$work/doku/skor.ytl" "$platform" "$work/replay.log" ||
    fail "the record board did not verify the run as stored"
fi
echo "smoke: race, pause, name entry and record all seen; screens in $shots"
