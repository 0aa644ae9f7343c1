#!/usr/bin/env bash
# Runs a command against a real PostgreSQL 15 of its own: a fresh cluster in a temporary folder, owned by an
# unprivileged user when run as root (the server refuses root), listening only on a socket in that folder and
# on 127.0.0.1 at a free port. The command sees the address in ZARVOLA_TEST_POSTGRES. Exits 77 (skipped) when
# PostgreSQL is not installed.
# Usage: with_postgres.sh COMMAND [ARGS...]
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
if [ ! -x "$bin/initdb" ]; then
  echo "PostgreSQL 15 is not installed (Debian's postgresql package)" >&2
  exit 77
fi
folder="$(mktemp -d /tmp/zarvola-pg.XXXXXX)"
chmod 755 "$folder"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$folder"
  as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
# A free port: the kernel picks one for a socket that is closed at once.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT
(cd "$folder" && "${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U board -A trust --no-sync >"$folder/initdb.log" 2>&1) ||
  { cat "$folder/initdb.log" >&2; exit 1; }
(cd "$folder" && "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
  -o "-k $folder -h 127.0.0.1 -p $port -c fsync=off -c max_connections=200" start >/dev/null) ||
  { cat "$folder/server.log" >&2; exit 1; }
"${as_owner[@]}" "$bin/createdb" -h "$folder" -p "$port" -U board board
export ZARVOLA_TEST_POSTGRES="postgresql://board@127.0.0.1:$port/board"
set +e
"$@"
status=$?
set -e
exit $status
