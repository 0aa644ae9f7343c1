#!/bin/bash
# The installer under Wine: a silent per-user install into a fresh prefix, the game started from its
# Start-menu entry until its window shows, then a silent uninstall that keeps the record and settings.
# Usage: installer_under_wine.sh <zarvola-setup.exe>
set -euo pipefail
setup="$(readlink -f "$1")"
scratch="$(mktemp -d)"
xvfb=""
cleanup() {
    WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No sound device here: the game's one sound box would only get in the way of the window check.
export HOME="$scratch/home"
mkdir -p "$HOME"
exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$scratch/display")"
wine wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1

failures=0
check() {  # check <description> <status of the test command>
    if [ "$2" = 0 ]; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

echo "installer: $(stat -c %s "$setup") bytes"
start=$(date +%s)
wine "$setup" /S >/dev/null 2>&1 || true
wineserver -w
echo "silent install took $(($(date +%s) - start)) s"

user="$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')"
profile="$WINEPREFIX/drive_c/users/$user"
installed="$profile/AppData/Local/Programs/Zarvola"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zarvola"
echo "installed files:"
(cd "$installed" && find . -type f | sort | sed 's/^/  /' | head -60)
echo "  ($(cd "$installed" && find . -type f | wc -l) files, $(du -sk "$installed" | cut -f1) KiB)"
check "the game, its assets, the licence and the uninstaller under %LOCALAPPDATA%\\Programs\\Zarvola" \
    "$([ -f "$installed/zarvola.exe" ] && [ -f "$installed/uninstall.exe" ] && [ -f "$installed/LICENSE.txt" ] &&
        [ -f "$installed/doku/ses/czetekno.mp3" ] && [ -f "$installed/doku/harita/check.p" ]; echo $?)"
check "a Start-menu entry" "$([ -f "$menu/Zarvola.lnk" ]; echo $?)"
check "listed under the user's programs, not the machine's" \
    "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvola' /v DisplayName 2>/dev/null |
        tr -d '\r' | grep -q 'Zarvola'; echo $?)"

# Start it the way a player does: from its Start-menu entry, which sets the working folder.
wine start "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Zarvola\\Zarvola.lnk" \
    >/dev/null 2>&1 &
window=""
for _ in $(seq 120); do
    window="$(xdotool search --name '^Araba Model Test$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.5
done
check "the installed game starts and shows its window" "$([ -n "$window" ]; echo $?)"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# The player's record and settings, as the game would have left them.
printf 'the record of a race won\n' >"$installed/doku/skor.ytl"
mkdir -p "$profile/AppData/Roaming/Zarvola"
printf '[sound]\nmusic=70\n' >"$profile/AppData/Roaming/Zarvola/settings.ini"
record="$(sha1sum <"$installed/doku/skor.ytl")"
settings="$(sha1sum <"$profile/AppData/Roaming/Zarvola/settings.ini")"

# Installing again over it keeps the record.
wine "$setup" /S >/dev/null 2>&1 || true
wineserver -w
check "a second install keeps the record" "$([ "$(sha1sum <"$installed/doku/skor.ytl")" = "$record" ]; echo $?)"

# _?= runs the uninstaller in place, so that Wine waits for it.
wine "$installed/uninstall.exe" /S "_?=C:\\users\\$user\\AppData\\Local\\Programs\\Zarvola" >/dev/null 2>&1 || true
wineserver -w
echo "left after uninstalling:"
(cd "$installed" && find . -type f | sort | sed 's/^/  /')
check "the game, its assets and its Start-menu entry are gone" \
    "$([ ! -e "$installed/zarvola.exe" ] && [ ! -e "$installed/doku/ses" ] && [ ! -e "$installed/LICENSE.txt" ] &&
        [ ! -e "$menu" ]; echo $?)"
check "the record stays, unchanged" \
    "$([ -f "$installed/doku/skor.ytl" ] && [ "$(sha1sum <"$installed/doku/skor.ytl")" = "$record" ]; echo $?)"
check "the settings stay, unchanged" \
    "$([ "$(sha1sum <"$profile/AppData/Roaming/Zarvola/settings.ini")" = "$settings" ]; echo $?)"
check "no longer listed under the user's programs" \
    "$(! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvola' >/dev/null 2>&1; echo $?)"

exit $((failures > 0))
