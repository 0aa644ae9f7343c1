#!/usr/bin/env bash
# Runs every case of a Windows test program under Wine, each in its own process as on Linux (the game
# keeps its state in globals), and fails when any case fails.
# Usage: each_case.sh TEST_EXE WINE_PREFIX   (DISPLAY set: cases that draw use a hidden WGL window)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$1"
. "$here/wine_prefix.sh" "$2"
wineserver -p 30  # one server for all the cases, not one start-up each
cases=$(wine "$exe" --gtest_list_tests | tr -d '\r' | awk '
  /^[^ ]/ { suite = $1; next }
  /^  [^ ]/ { print suite $1 }')
[ -n "$cases" ] || { echo "no cases listed by $exe"; exit 1; }
passed=0 failed=()
for c in $cases; do
  if out=$(wine "$exe" --gtest_filter="$c" 2>&1); then
    passed=$((passed + 1))
  else
    failed+=("$c")
    echo "$out" | tr -d '\r' | tail -25
  fi
done
echo "$(basename "$exe"): $passed passed, ${#failed[@]} failed ${failed[*]:-}"
[ ${#failed[@]} -eq 0 ]
