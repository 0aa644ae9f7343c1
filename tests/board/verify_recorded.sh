#!/usr/bin/env bash
# A journal that a game recorded, sent to a fresh local board that verifies with the game's own replay: the
# board must verify it with the name the recording game stored (doku/skor.ytl; the record's checkpoint field
# is never filled by the race, so the name is what it tells), the platform that recorded it, and, given the
# recording system's own replay log ("race frames …; checkpoints P O1 O2 …"), every car's checkpoints as that
# replay counted them. Prints the verified standings.
# Usage: verify_recorded.sh ZARVOLA_BOARD ZARVOLA_VERIFY ASSETS_DIR JOURNAL RECORD_FILE PLATFORM [REPLAY_LOG]
set -euo pipefail
board="$1" verify="$2" assets="$3" journal="$4" record="$5" platform="$6" replay_log="${7:-}"
for f in "$board" "$verify" "$journal" "$record"; do [ -e "$f" ] || { echo "BOARD FAIL: $f is missing" >&2; exit 1; }; done
work="$(mktemp -d /tmp/zarvola-board-check.XXXXXX)"
pid=""
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/doku"
for entry in "$assets"/*; do
  [ "$(basename "$entry")" = skor.ytl ] || ln -s "$(cd "$(dirname "$entry")" && pwd)/$(basename "$entry")" "$work/doku/"
done
(cd "$work" && exec "$board" --database "$work/board.sqlite" --port 0 --verifier "$verify") >"$work/out" 2>"$work/err" &
pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/out")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/err" >&2; echo "BOARD FAIL: the board did not start" >&2; exit 1; }
id="$(gzip -c "$journal" | curl -sf --data-binary @- -H 'Content-Encoding: gzip' "http://127.0.0.1:$port/api/races" |
  python3 -c 'import json,sys; print(json.load(sys.stdin)["id"])')"
for _ in $(seq 600); do
  curl -sf "http://127.0.0.1:$port/api/races/$id" >"$work/race.json"
  grep -q '"state":"queued"' "$work/race.json" || break
  sleep 0.2
done
python3 - "$work/race.json" "$record" "$platform" "$replay_log" <<'PY'
import json, re, sys
race = json.load(open(sys.argv[1]))
record = open(sys.argv[2], 'rb').read()
name = record[:28].split(b'\0')[0]
counted = None
if sys.argv[4]:
    for line in open(sys.argv[4], errors='replace'):
        m = re.match(r'race frames \d+; cars \w+; checkpoints((?: -?\d+)+)\s*$', line.strip())
        if m:
            counted = [int(c) for c in m.group(1).split()]
problems = []
if sys.argv[4] and counted is None:
    problems.append('the replay log %s holds no checkpoint counts' % sys.argv[4])
if race.get('state') != 'verified':
    problems.append('the race is %s: %s' % (race.get('state'), race.get('reason', '')))
else:
    if race['nameHex'] != name.hex():
        problems.append('the name is %s, the game stored %s' % (race['nameHex'], name.hex()))
    verified = [race['player']] + [o['checkpoints'] for o in race['opponents']]
    if counted is not None and verified != counted[:len(verified)]:
        problems.append('the board counts checkpoints %s, the recording system\'s replay %s' % (verified, counted))
    if race['platform'] != sys.argv[3]:
        problems.append('the platform is %s, not %s' % (race['platform'], sys.argv[3]))
    print('verified on the board: %s (%s), player %d, opponents %s, %d race frames, %s' % (
        race['name'], race['nameHex'], race['player'],
        ' '.join('%s=%d' % (o['name'], o['checkpoints']) for o in race['opponents']),
        race['raceFrames'], race['platform']))
for p in problems:
    print('BOARD FAIL: ' + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
