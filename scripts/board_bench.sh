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
# Draining a full queue: whole-race journals are sent to a board that verifies nothing, then one board or two
# (one worker each) verify them with nothing else going on. This isolates the replays' share from the intake's
# and the readers', which on a machine of two cores take CPU from the same cores as the replays.
drain_runs() {
  local db="$ZARVOLA_TEST_POSTGRES" races=20
  "$build/bench/board_journals" --whole-races "$work/whole" "$races" >/dev/null
  echo
  echo "| drain | whole races | seconds | replayed/s | replays' CPU s | results written once | written twice | load |"
  echo "|---|---|---|---|---|---|---|---|"
  for boards in 1 2 1 2; do
    psql -q "$db" -c "DROP TABLE IF EXISTS races, boards, schema_migrations" >/dev/null
    start_board "$db" 0
    "$build/bench/board_load" --port "$port" --journals "$work/whole" --send-only yes >/dev/null
    stop_boards
    rm -f "$work"/board-*.err
    local t0 t1
    t0=$(date +%s%N)
    for _ in $(seq "$boards"); do start_board "$db" 1; done
    while [ "$(psql -qtA "$db" -c "SELECT COUNT(*) FROM races WHERE state IN ('queued', 'verifying')")" != 0 ]; do
      sleep 0.2
    done
    t1=$(date +%s%N)
    stop_boards
    local cpu finished twice
    cpu=$(cat "$work"/board-*.err | sed -n 's/.*(\([0-9.]*\) s CPU).*/\1/p' | awk '{s += $1} END {printf "%.2f", s}')
    finished=$(psql -qtA "$db" -c "SELECT COUNT(*) FROM races WHERE results_written = 1")
    twice=$(psql -qtA "$db" -c "SELECT COUNT(*) FROM races WHERE results_written > 1")
    awk -v b="$boards" -v n="$races" -v ms=$(((t1 - t0) / 1000000)) -v cpu="$cpu" -v f="$finished" -v tw="$twice" \
      -v load="$(cut -d' ' -f1 /proc/loadavg)" \
      'BEGIN {printf "| %d board(s), 1 worker each | %d | %.1f | %.2f | %s | %d | %d | %s |\n", b, n, ms / 1000, n / (ms / 1000), cpu, f, tw, load}'
  done
}
if [ -n "${ZARVOLA_BOARD_BENCH_PG_ONLY:-}" ]; then
  pg_runs
  drain_runs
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
