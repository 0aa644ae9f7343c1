#!/bin/bash
# Builds the Windows installer with makensis:
# make_installer.sh <folder with zarvola.exe and doku/> <setup.exe> <zarvola.ico>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if [ $# -ne 3 ]; then
    echo "usage: $0 <folder with zarvola.exe and doku/> <output setup.exe> <zarvola.ico>" >&2
    exit 2
fi
source_dir="$(cd "$1" && pwd)"
mkdir -p "$(dirname "$2")"
outfile="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
version="$(sed -n 's/^project(zarvola VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ -f "$source_dir/zarvola.exe" ] || { echo "no zarvola.exe in $source_dir" >&2; exit 1; }
[ -d "$source_dir/doku" ] || { echo "no doku/ in $source_dir" >&2; exit 1; }
icon="$(readlink -f "$3")"
[ -f "$icon" ] || { echo "no icon $3" >&2; exit 1; }
# The script holds Turkish text in UTF-8.
makensis -V2 -INPUTCHARSET UTF8 -DSOURCE_DIR="$source_dir" -DLICENSE_FILE="$root/LICENSE" -DOUTFILE="$outfile" \
    -DICON_FILE="$icon" -DVERSION="${version:-0.0}" "$here/zarvola.nsi"
echo "installer: $outfile ($(stat -c %s "$outfile") bytes)"
