#!/usr/bin/env bash
# Builds the Debian package with CPack and runs Debian's package checker on it: any error fails, and every tag it
# reports (warnings and notes included) is printed.
# Usage: lintian.sh <build dir> <source dir>
set -u
. "$(dirname "$0")/lib.sh"
need cpack lintian

if ! cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
deb="$(ls "$scratch"/package/*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || { echo "FAIL: cpack made no .deb"; exit 1; }

# Notes (I:), pedantic tags and overridden tags (O:) are shown as well, so that the log says everything lintian found.
lintian --display-info --pedantic --show-overrides "$deb" >"$scratch/lintian.log" 2>&1
status=$?
grep -v "^running with root privileges" "$scratch/lintian.log"
tags() { grep -c "^$1: " "$scratch/lintian.log"; }
echo "lintian exit status $status: $(tags E) errors, $(tags W) warnings, $(tags I) notes, $(tags P) pedantic"
check "lintian ran to the end (exit 0, or 2 for an error tag; 1 is its own failure)" test "$status" -ne 1
check "lintian reports no error" test "$(tags E)" -eq 0
finish
