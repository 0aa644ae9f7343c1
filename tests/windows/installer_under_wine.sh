#!/bin/bash
# The installer under Wine: a silent per-user install into a fresh prefix, the game started from its
# Start-menu entry until its window shows, then a silent uninstall that keeps the record and settings,
# and an uninstall a player clicks through, whose last page says what stays and where. The installed
# game is the zip's, byte for byte, and everything a player sees of it carries the game's icon.
# Usage: installer_under_wine.sh <zarvola-setup.exe> <zarvola-windows.zip> <wizard_walker.exe> <zarvola.ico>
set -euo pipefail
setup="$(readlink -f "$1")"
zip="$(readlink -f "$2")"
walker="$(readlink -f "$3")"
icon="$(readlink -f "$4")"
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

# The zip and the installer ship the same program, the one without symbols, and the licence.
mkdir -p "$scratch/zip"
(cd "$scratch/zip" && unzip -q "$zip")
echo "zip: $(stat -c %s "$scratch/zip/Zarvola/zarvola.exe") bytes of zarvola.exe; installed: $(stat -c %s "$installed/zarvola.exe")"
check "the installed zarvola.exe is the zip's, byte for byte" \
    "$(cmp -s "$installed/zarvola.exe" "$scratch/zip/Zarvola/zarvola.exe"; echo $?)"
check "without symbols" \
    "$(! x86_64-w64-mingw32-objdump -h "$installed/zarvola.exe" | grep -q '\.debug_'; echo $?)"
check "the zip holds the licence, as the install does" \
    "$(cmp -s "$scratch/zip/Zarvola/LICENSE.txt" "$installed/LICENSE.txt"; echo $?)"
# The icon: the game, its uninstaller and the installer carry it; the shortcut and the programs list
# point at the game's.
for program in "$installed/zarvola.exe" "$installed/uninstall.exe" "$setup"; do
    python3 "$here/exe_icon.py" exe "$program" "$icon" | sed "s|$scratch/||"
    check "$(basename "$program") shows the game's icon" "$(python3 "$here/exe_icon.py" exe "$program" "$icon" >/dev/null; echo $?)"
done
check "the Start-menu entry names an icon" \
    "$(python3 -c "import struct, sys; sys.exit(0 if struct.unpack('<I', open(sys.argv[1], 'rb').read()[20:24])[0] & 0x40 else 1)" \
        "$menu/Zarvola.lnk"; echo $?)"
check "the programs list shows the game's icon" \
    "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvola' /v DisplayIcon 2>/dev/null |
        tr -d '\r' | grep -q 'zarvola.exe,0'; echo $?)"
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

# A player's uninstall, clicked through page by page: the last page names what stays and where.
wine "$setup" /S >/dev/null 2>&1 || true
wineserver -w
printf 'the record of a race won\n' >"$installed/doku/skor.ytl"
wine "$installed/uninstall.exe" "_?=C:\\users\\$user\\AppData\\Local\\Programs\\Zarvola" >/dev/null 2>&1 &
wine "$walker" "Zarvola" 180 2>/dev/null | tr -d '\r' >"$scratch/pages.txt" || true
wineserver -w
sed 's/^/  /' "$scratch/pages.txt"
last="$(awk '/^--- page/ {page = ""; next} /^--- / {next} {page = page $0 "\n"} END {printf "%s", page}' "$scratch/pages.txt")"
check "the uninstaller's pages were clicked through to the end" "$(grep -q '^--- closed' "$scratch/pages.txt"; echo $?)"
check "its last page names the record it keeps, in the install folder" \
    "$(echo "$last" | grep -qF "C:\\users\\$user\\AppData\\Local\\Programs\\Zarvola\\doku\\skor.ytl"; echo $?)"
check "and the settings it keeps, in the player's application data" \
    "$(echo "$last" | grep -qF "C:\\users\\$user\\AppData\\Roaming\\Zarvola\\settings.ini"; echo $?)"
check "the record is still there after it" "$([ -f "$installed/doku/skor.ytl" ] && [ ! -e "$installed/zarvola.exe" ]; echo $?)"

exit $((failures > 0))
