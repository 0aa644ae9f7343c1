#!/usr/bin/env bash
# The record board's client on Windows (WinHTTP), under Wine: an outbox entry sent to a stand-in board on
# 127.0.0.1 that answers each row's status. A 202 takes it out of the outbox, with the gzip encoding and the
# entry's bytes arriving whole; a 503, or no board at all, keeps it there for the next start.
# Usage: send_under_wine.sh BOARD_SEND_PROBE_EXE WINE_PREFIX
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
probe="$1"
for tool in wine python3 gzip; do command -v $tool >/dev/null || { echo "$tool missing"; exit 77; }; done
. "$here/wine_prefix.sh" "$2"
work="$(mktemp -d /tmp/zarvola-wine-send.XXXXXX)"
server=""
finish() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Answers every POST with STATUS and writes one line per request: its path, its Content-Encoding and the
# SHA-256 of its body. Listens on 127.0.0.1 only, on a port it picks and writes to PORT_FILE.
cat >"$work/server.py" <<'PY'
import hashlib, http.server, sys
status, requests, port_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
class Board(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', '0')))
        with open(requests, 'a') as out:
            out.write('%s %s %s\n' % (self.path, self.headers.get('Content-Encoding', '-'),
                                      hashlib.sha256(body).hexdigest()))
        answer = b'{"id":1}' if status < 300 else b'{"error":"not now"}'
        self.send_response(status)
        self.send_header('Content-Type', 'application/json')
        self.send_header('Content-Length', str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Board)
open(port_file, 'w').write(str(server.server_address[1]))
server.serve_forever()
PY

status=0
# Each row: the board's answer (none: nothing listens), whether the entry stays, what the log says.
for row in "202 gone took" "503 kept waits" "none kept waits"; do
  read -r answer expect logged <<<"$row"
  data="$work/data-$answer"
  entry="race-20261217-200000-1-1.journal.gz"
  mkdir -p "$data/outbox"
  head -c 200000 /dev/zero | tr '\0' 'z' | gzip -c >"$data/outbox/$entry"
  sum="$(sha256sum "$data/outbox/$entry" | cut -d' ' -f1)"
  rm -f "$work/requests" "$work/port"
  if [ "$answer" = none ]; then
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
  else
    python3 "$work/server.py" "$answer" "$work/requests" "$work/port" &
    server=$!
    for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
    port="$(cat "$work/port")"
  fi
  wine "$probe" "http://127.0.0.1:$port/" "Z:$data" >"$work/probe.out" 2>&1 </dev/null || true
  [ -z "$server" ] || { kill "$server"; wait "$server" 2>/dev/null || true; server=""; }
  left="$(ls "$data/outbox")"
  log="$(cat "$data/zarvola.log" 2>/dev/null || true)"
  problems=()
  if [ "$expect" = gone ] && [ -n "$left" ]; then problems+=("the outbox still holds: $left"); fi
  if [ "$expect" = kept ] && [ "$left" != "$entry" ]; then problems+=("the outbox holds '$left', not $entry"); fi
  grep -q "$logged" <<<"$log" || problems+=("the log says: $log")
  if [ "$answer" != none ]; then
    [ "$(cat "$work/requests" 2>/dev/null)" = "/api/races gzip $sum" ] ||
      problems+=("the board got: $(cat "$work/requests" 2>/dev/null || echo nothing)")
  fi
  echo "answer $answer: outbox '${left}'; log: $(tail -1 <<<"$log")"
  for p in "${problems[@]}"; do echo "WINE SEND FAIL ($answer): $p" >&2; cat "$work/probe.out" >&2; status=1; done
done
exit "$status"
