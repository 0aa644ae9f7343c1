#!/usr/bin/env bash
# Runs a Windows test program under Wine. Every case counts as it does on Linux, where each runs in its
# own process (the game keeps its state in globals): the whole program runs once, and each case that
# failed there runs again alone, in a fresh process, and its result there is its result. Starting a Wine
# process per case would take minutes per program.
# Usage: each_case.sh TEST_EXE WINE_PREFIX   (DISPLAY set: cases that draw use a hidden WGL window)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$1"
. "$here/wine_prefix.sh" "$2"
wineserver -p 30  # one server for every process below
# Wine's own service processes start with the first program and inherit its output: read through a
# pipe, that output would never end while they live. Each run writes to a file instead, and the server
# and its services go when the script does.
out_file="$(mktemp)"
trap 'rm -f "$out_file"; wineserver -k 2>/dev/null || true' EXIT
run() { wine "$exe" "$@" >"$out_file" 2>&1 </dev/null; tr -d '\r' <"$out_file"; }

all=$(run)
total=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' <<<"$all" | tail -1)
[ -n "$total" ] || { echo "$all" | tail -25; echo "$(basename "$exe") did not run"; exit 1; }
shared_failures=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' <<<"$all" | sort -u)
failed=()
for c in $shared_failures; do
  out=$(run --gtest_filter="$c")
  if ! grep -q '^\[  PASSED  \] 1 test' <<<"$out"; then
    failed+=("$c")
    echo "$out" | tail -25
  fi
done
echo "$(basename "$exe"): $total cases, $(wc -w <<<"$shared_failures") run again alone, ${#failed[@]} failed ${failed[*]:-}"
[ ${#failed[@]} -eq 0 ]
