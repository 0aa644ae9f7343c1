#!/bin/bash
# The Windows sound system under Wine, on ALSA: with a file device set up here the music comes out at
# the level it decodes to; with no device there is one box and the frames go on in silence.
# Usage: sound_under_wine.sh <sound_probe.exe> <folder holding doku/ses/>
set -euo pipefail
probe="$(readlink -f "$1")"
assets="$(readlink -f "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT

export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# ALSA reads ~/.asoundrc: a home of our own keeps the machine's sound set-up out of the test.
export HOME="$scratch/home"
mkdir -p "$HOME"
unset DISPLAY
wine64 wineboot -i >/dev/null 2>&1 || wine wineboot -i >/dev/null 2>&1
wine=wine64
command -v wine64 >/dev/null || wine=wine

failures=0
check() {  # check <description> <condition result>
    if [ "$2" = 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
value() { sed -n "s/^$1: *//p" "$2" | head -1; }

# 1. A device: every sample the game plays is written to out.wav.
cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "$scratch/out.wav"
    format "wav"
}
ASOUND
$wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
(cd "$assets" && $wine "$probe" 4 2500 3500 >"$scratch/device.txt" 2>"$scratch/device.err") || true
cat "$scratch/device.txt"
check "one run, no box, device open" "$([ "$(value boxes "$scratch/device.txt")" = 0 ] && [ "$(value device "$scratch/device.txt")" = 1 ]; echo $?)"
check "the music poll ran" "$(grep -q '^music: 1 playing 1' "$scratch/device.txt"; echo $?)"
[ -s "$scratch/out.wav" ] || echo "no output file was written"
music="$(python3 "$here/wav_level.py" "$scratch/out.wav" 0.5 2.0 || true)"
horn="$(python3 "$here/wav_level.py" "$scratch/out.wav" 2.7 3.5 || true)"
echo "music alone, 0.5-2.0 s: $music"
echo "K held, 2.7-3.5 s: $horn"
decoded="$(value decoded-dbfs "$scratch/device.txt")"
heard="$(echo "$music" | sed -n 's/^rms-dbfs //p')"
# Not silent, and at the level the codec gives the music straight from the file (within 1.5 dB).
check "music RMS $heard dBFS, decoded $decoded dBFS" \
    "$(python3 -c "import sys; h, d = float('${heard:--999}'), float('${decoded:--999}'); sys.exit(0 if h > -40 and abs(h - d) < 1.5 else 1)"; echo $?)"
hornPeak="$(echo "$horn" | sed -n 's/^peak-dbfs //p')"
hornRms="$(echo "$horn" | sed -n 's/^rms-dbfs //p')"
check "the horn adds to the music (RMS $hornRms against $heard dBFS), peak $hornPeak dBFS" \
    "$(python3 -c "import sys; sys.exit(0 if float('${hornRms:--999}') > float('${heard:--999}') + 1 and float('${hornPeak:-1}') <= 0.0 else 1)"; echo $?)"

# 2. No device: Wine with no audio driver, so waveOutOpen fails.
$wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1
(cd "$assets" && $wine "$probe" 2 500 1000 >"$scratch/none.txt" 2>"$scratch/none.err") || true
cat "$scratch/none.txt"
check "exactly one box, the device one" "$([ "$(value boxes "$scratch/none.txt")" = 1 ] && grep -q '^box: Hata: FMOD Hata! (2) ' "$scratch/none.txt"; echo $?)"
check "silent: no device, no music, no effect started" "$(grep -q '^device: 0' "$scratch/none.txt" && grep -q '^music: 0' "$scratch/none.txt" && grep -q '^effects: 0' "$scratch/none.txt"; echo $?)"
check "the frames went on after the box" "$([ "$(value frames "$scratch/none.txt")" -gt 60 ]; echo $?)"

exit $((failures > 0))
