#!/usr/bin/env bash
# Installs into a scratch prefix and checks what software centres and desktops read: the AppStream metadata
# (appstreamcli validate), the desktop entry it launches, the icon, the manual page, and the screenshot.
# Usage: metadata.sh <build dir> <source dir>
set -u
. "$(dirname "$0")/lib.sh"
need cmake appstreamcli desktop-file-validate man gzip

id=io.github.zarvola.Zarvola
prefix="$scratch/prefix"
install_prefix "$prefix"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
desktop="$prefix/share/applications/$id.desktop"
check "the metadata is installed as share/metainfo/$id.metainfo.xml" test -f "$metainfo"
check "the desktop entry is installed as share/applications/$id.desktop" test -f "$desktop"
check "no desktop entry is left under another name" test "$(ls "$prefix/share/applications")" = "$id.desktop"

# --no-net: the screenshot's address is where the published tree will hold it, so it is checked against this tree
# below instead of being fetched.
appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.log" 2>&1
status=$?
sed 's/^/    appstreamcli: /' "$scratch/appstream.log"
check "appstreamcli validate accepts the metadata" test "$status" -eq 0
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"

# What the metadata promises, against what is installed and what the tree holds.
value() { grep -o "<$1[^>]*>[^<]*</$1>" "$metainfo" | head -n 1 | sed 's/<[^>]*>//g'; }
check "the metadata's id is $id" test "$(value id)" = "$id"
check "the metadata launches the installed desktop entry" test "$(value launchable)" = "$id.desktop"
check "the metadata names the launcher the install provides" test -x "$prefix/bin/$(value binary)"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
check "the desktop entry's icon ($icon) is installed in the hicolor theme" \
    test -n "$(find "$prefix/share/icons/hicolor" -name "$icon.png" -print -quit)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
newest="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
check "the newest release in the metadata ($newest) is the version being built ($version)" test "$newest" = "$version"
shots=0
while IFS= read -r url; do
    shots=$((shots + 1))
    rel="${url#https://raw.githubusercontent.com/zarvola/zarvola/main/}"
    check "screenshot $url is a file of the published tree" test "$rel" != "$url" -a -f "$source_dir/$rel"
    check "screenshot $rel is a PNG" test "$(od -An -tx1 -N8 "$source_dir/$rel" 2>/dev/null | tr -d ' ')" = 89504e470d0a1a0a
done < <(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's/<[^>]*>//g')
check "the metadata shows at least one screenshot" test "$shots" -ge 1

man="$prefix/share/man/man6/zarvola.6.gz"
check "the manual page is installed compressed in section 6" test -f "$man"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)"
check "the manual page formats without a warning" test -z "$warnings"
[ -z "$warnings" ] || echo "$warnings"
check "the manual page is zarvola(6)" bash -c 'gzip -dc "$1" | grep -q "^\.TH ZARVOLA 6 "' _ "$man"

finish
