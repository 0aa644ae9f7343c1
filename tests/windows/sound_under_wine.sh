#!/bin/bash
# The Windows sound system under Wine, on ALSA: with a file device set up here the music comes out at
# the level it decodes to; with no device there is one box and the frames go on in silence.
# With the game as third argument, the same two cases are run on the game itself, on Xvfb.
# Usage: sound_under_wine.sh <sound_probe.exe> <folder holding doku/> [zarvola.exe]
set -euo pipefail
probe="$(readlink -f "$1")"
assets="$(readlink -f "$2")"
game="${3:+$(readlink -f "$3")}"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
xvfb=""
cleanup() {
    WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# ALSA reads ~/.asoundrc: a home of our own keeps the machine's sound set-up out of the test.
export HOME="$scratch/home"
mkdir -p "$HOME"
unset DISPLAY
wine64 wineboot -i >/dev/null 2>&1 || wine wineboot -i >/dev/null 2>&1
wine=wine64
command -v wine64 >/dev/null || wine=wine

failures=0
check() {  # check <description> <status of the test command>
    if [ "$2" = 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
value() { sed -n "s/^$1: *//p" "$2" | head -1; }
field() { echo "$1" | sed -n "s/^$2 //p"; }
# The probe prints with Windows line ends.
probe() {  # probe <name> <args...>
    local name="$1"
    shift
    (cd "${probeFolder:-$assets}" && $wine "$probe" "$@" 2>"$scratch/$name.err" | tr -d '\r' >"$scratch/$name.txt") || true
    sed "s/^/  $name: /" "$scratch/$name.txt"
}

# 1. A device: ALSA's file plugin writes every sample the game plays. ALSA's null device takes samples
# as fast as they come, so the file runs ahead of the clock; the checks below do not depend on time.
asoundrc() {
    cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "$1"
    format "wav"
}
ASOUND
}
$wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1

asoundrc "$scratch/music.wav"
probe music 3 quiet 'Z:'"$(echo "$scratch/decoded.raw" | tr / '\\')"
check "music run: no box, device open, poll running" \
    "$([ "$(value boxes "$scratch/music.txt")" = 0 ] && [ "$(value device "$scratch/music.txt")" = 1 ] &&
        grep -q '^music: 1 playing 1' "$scratch/music.txt"; echo $?)"
music="$(python3 "$here/wav_level.py" level "$scratch/music.wav" 0.5 3.0 || true)"
echo "$music" | sed 's/^/  music.wav 0.5-3.0 s: /'
heard="$(field "$music" rms-dbfs)"
decoded="$(value decoded-dbfs "$scratch/music.txt")"
# ALSA's null device takes samples faster than they play, so a busy machine can starve it and the
# file then holds stretches of silence: here the level only shows that the music is there. The game
# run below, nearer real time, checks the level itself.
check "the music is heard at $heard dBFS RMS (decoded straight from the file: $decoded dBFS)" \
    "$(python3 -c "import sys; sys.exit(0 if float('${heard:--999}') > -40 else 1)"; echo $?)"
# Alone, the music passes the mixer and the limiter untouched: the device gets the codec's samples.
matched="$(python3 "$here/wav_level.py" match "$scratch/music.wav" "$scratch/decoded.raw" || true)"
echo "  $matched"
check "the first 2.5 s reach the device bit for bit" \
    "$([ "$(echo "$matched" | awk '{print $2}')" -ge $((44100 * 5 / 2)) ] 2>/dev/null; echo $?)"

loop="$(value loop "$scratch/music.txt")"
# A loop cut in the wrong places would differ by whole waveforms; 16 steps is -66 dBFS.
check "the decoded loop repeats ($loop)" "$(echo "$loop" | awk '{exit !($1 > 0 && $6 <= 16)}'; echo $?)"

asoundrc "$scratch/horn.wav"
probe horn 3 horn
horn="$(python3 "$here/wav_level.py" level "$scratch/horn.wav" 0.5 3.0 || true)"
echo "$horn" | sed 's/^/  horn.wav 0.5-3.0 s: /'
hornRms="$(field "$horn" rms-dbfs)"
check "K held: $(value effects "$scratch/horn.txt") horns over the music raise it to $hornRms dBFS RMS" \
    "$(python3 -c "import sys; sys.exit(0 if float('${hornRms:--999}') > float('${heard:--999}') + 3 else 1)"; echo $?)"

# A horn as large as the file cap lets through (64 MiB of 8-bit samples at 1 kHz, 11 GiB at the mixer's
# rate) is refused with the usual box; the rest of the sound plays.
probeFolder="$scratch/big"
mkdir -p "$probeFolder/doku/ses"
ln -s "$assets"/doku/ses/* "$probeFolder/doku/ses/"
rm "$probeFolder/doku/ses/korna.wav"
python3 - "$probeFolder/doku/ses/korna.wav" <<'WAV'
import struct, sys
data = (64 << 20) - 44
with open(sys.argv[1], "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, 1000, 1000, 1, 8))
    f.write(b"data" + struct.pack("<I", data))
    f.write(b"\x80" * data)
WAV
asoundrc "$scratch/big.wav"
probe big 2 horn
unset probeFolder
check "a 64 MiB horn: one box, the effect's" \
    "$([ "$(value boxes "$scratch/big.txt")" = 1 ] && grep -q '^box: Hata: FMOD Hata! (5) ' "$scratch/big.txt"; echo $?)"
check "and the music and the frames go on" \
    "$(grep -q '^music: 1 playing 1' "$scratch/big.txt" && [ "$(value frames "$scratch/big.txt")" -gt 60 ] 2>/dev/null; echo $?)"

# 2. No device: Wine with no audio driver, so waveOutOpen fails at once.
$wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1
probe none 2 horn
check "exactly one box, the device's" \
    "$([ "$(value boxes "$scratch/none.txt")" = 1 ] && grep -q '^box: Hata: FMOD Hata! (2) ' "$scratch/none.txt"; echo $?)"
check "then silence: no device, no music, no effect started" \
    "$(grep -q '^device: 0' "$scratch/none.txt" && grep -q '^music: 0' "$scratch/none.txt" &&
        grep -q '^effects: 0' "$scratch/none.txt"; echo $?)"
check "the frames went on after the box" "$([ "$(value frames "$scratch/none.txt")" -gt 60 ] 2>/dev/null; echo $?)"

if [ -n "$game" ]; then
    # The game in a folder of its own with the assets, as the zip gives it.
    mkdir -p "$scratch/game"
    cp "$game" "$scratch/game/zarvola.exe"
    cp -r "$assets/doku" "$scratch/game/doku"
    # The server of the runs above has no display, and a program started while it lingers would get
    # none either: it ends first, so the game's start brings one up on this X server.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    exec 3<>"$scratch/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$scratch/display")"
    windows() { { xdotool search --name "$1" 2>/dev/null || true; } | wc -l; }
    waitWindow() {  # waitWindow <name pattern> <tenths of a second>
        for _ in $(seq "$2"); do [ "$(windows "$1")" -gt 0 ] && return 0; sleep 0.1; done
        return 1
    }

    # 3. The game with the file device: its menu music reaches ALSA as the codec decodes it.
    $wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
    asoundrc "$scratch/game.wav"
    (cd "$scratch/game" && $wine zarvola.exe >"$scratch/game.log" 2>&1 &)
    waitWindow '^Araba Model Test$' 600 || true
    sleep 4
    boxes="$(windows '^Hata$')"
    shown="$(windows '^Araba Model Test$')"
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    check "the game's window showed ($shown), with no sound box ($boxes)" "$([ "$shown" -ge 1 ] && [ "$boxes" = 0 ]; echo $?)"
    gameMusic="$(python3 "$here/wav_level.py" level "$scratch/game.wav" 0.5 3.0 || true)"
    echo "$gameMusic" | sed 's/^/  game.wav 0.5-3.0 s: /'
    gameHeard="$(field "$gameMusic" rms-dbfs)"
    check "the game's menu music is heard at $gameHeard dBFS RMS (decoded: $decoded dBFS)" \
        "$(python3 -c "import sys; h, d = float('${gameHeard:--999}'), float('${decoded:--999}'); sys.exit(0 if h > -40 and abs(h - d) < 0.5 else 1)"; echo $?)"
    matched="$(python3 "$here/wav_level.py" match "$scratch/game.wav" "$scratch/decoded.raw" || true)"
    echo "  game: $matched"
    check "the game's first 2.5 s of music reach the device bit for bit" \
        "$([ "$(echo "$matched" | awk '{print $2}')" -ge $((44100 * 5 / 2)) ] 2>/dev/null; echo $?)"

    # 4. The game with no device: one box, and once it is closed the game runs on.
    $wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1
    (cd "$scratch/game" && $wine zarvola.exe >/dev/null 2>&1 &)
    waitWindow '^Hata$' 600 || true
    first="$(windows '^Hata$')"
    box="$(xdotool search --name '^Hata$' 2>/dev/null | head -1 || true)"
    gameWindow="$(xdotool search --name '^Araba Model Test$' 2>/dev/null | head -1 || true)"
    # The game covers the screen and stays on top of other programs: its box must come up in front of it,
    # or the player sees a black screen waiting for an answer.
    # Given a moment to settle, as a player's eye would.
    for _ in $(seq 30); do
        stacking="$([ -n "$box" ] && [ -n "$gameWindow" ] && python3 "$here/x_stacking.py" "$box" "$gameWindow" 2>&1; echo "status $?")"
        [ "$(echo "$stacking" | tail -1)" = "status 0" ] && break
        sleep 0.1
    done
    echo "  box $box, game window $gameWindow; $(echo "$stacking" | head -1)"
    check "the box is in front of the game's window" "$(echo "$stacking" | tail -1 | sed 's/^status //')"
    # No window manager runs here: focus the box directly, then press its OK.
    [ -n "$box" ] && { xdotool windowfocus --sync "$box" && xdotool key Return; } 2>/dev/null || true
    sleep 4
    check "no device: one box ($first)" "$([ "$first" = 1 ]; echo $?)"
    check "after the box, no other, and the game window is still there" \
        "$([ "$(windows '^Hata$')" = 0 ] && [ "$(windows '^Araba Model Test$')" -ge 1 ]; echo $?)"
    wineserver -k 2>/dev/null || true
fi

exit $((failures > 0))
