#!/usr/bin/env bash
# The record board under load, on 127.0.0.1 only: SQLite, PostgreSQL, and two boards with one worker each
# sharing one PostgreSQL beside one board with one worker. Prints one table row per run (see docs/BENCHMARK.md).
# Every run is bounded (--seconds) and stops by itself. Uses the build folder's zarvola_verify; with
# --stand-in, the tests' stand-in replay instead, which measures the board without the game's replay cost.
# Usage: scripts/board_bench.sh [--stand-in] [build-dir] [journal-count]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
stand_in=0
if [ "${1:-}" = "--stand-in" ]; then stand_in=1; shift; fi
build="$(cd "${1:-$root/build}" && pwd)"
count="${2:-300}"
verifier="$build/zarvola_verify"
[ "$stand_in" -eq 0 ] || verifier="$build/tests/board_stand_in_verifier"
[ -x "$verifier" ] || { echo "no $verifier: build it first" >&2; exit 1; }
work="$(mktemp -d /tmp/zarvola-board-bench.XXXXXX)"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
"$build/bench/board_journals" "$work/journals" "$count" >/dev/null

# Starts a board on a free port over database $1 with $2 workers; sets $port.
start_board() {
  local out="$work/board-$RANDOM.out"
  (cd "$build/game" && exec "$build/zarvola_board" --database "$1" --port 0 --workers "$2" \
    --verifier "$verifier" --submissions-per-minute 1000000) >"$out" 2>"$out.err" &
  pids+=($!)
  for _ in $(seq 100); do
    port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out")"
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  cat "$out.err" >&2
  return 1
}
stop_boards() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}
load() { "$build/bench/board_load" --journals "$work/journals" --submitters 8 --readers 4 --seconds 300 "$@"; }

pg_runs() {
  local db="$ZARVOLA_TEST_POSTGRES"
  reset() { psql -q "$db" -c "DROP TABLE IF EXISTS races, boards, schema_migrations" >/dev/null; }
  reset
  start_board "$db" 2
  load --port "$port" --workers 2 --database "$db" --label "PostgreSQL, 1 board, 2 workers" || true
  stop_boards
  reset
  start_board "$db" 1
  load --port "$port" --workers 1 --database "$db" --label "PostgreSQL, 1 board, 1 worker" || true
  stop_boards
  reset
  start_board "$db" 1
  local first="$port"
  start_board "$db" 1
  load --port "$first" --port "$port" --workers 2 --database "$db" --label "PostgreSQL, 2 boards, 1 worker each" || true
  stop_boards
}
if [ -n "${ZARVOLA_BOARD_BENCH_PG_ONLY:-}" ]; then
  pg_runs
  exit 0
fi

echo "| run | journals | accepted/s | submit p50 ms | submit p99 ms | read p50 ms | read p99 ms | verified/s | verified/s per core | verified | errors | verified twice | load |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
start_board "$work/board.sqlite" 2
load --port "$port" --workers 2 --database "$work/board.sqlite" --label "SQLite, 1 board, 2 workers" || true
stop_boards
if [ "${ZARVOLA_TEST_POSTGRES:-}" = "" ]; then
  # PostgreSQL runs need a server: this script again, inside the tests' throwaway one.
  exec bash "$root/tests/board/with_postgres.sh" env ZARVOLA_BOARD_BENCH_PG_ONLY=1 bash "$0" \
    $([ "$stand_in" -eq 1 ] && echo --stand-in) "$build" "$count"
fi
