#!/usr/bin/env bash
# One command for a local record board: builds the board, the replay it verifies with and the assets, builds the
# browser site when the browser build exists or can be made, then serves everything from 127.0.0.1 until Ctrl+C.
# Usage: scripts/board.sh [--port N] [--database FILE|postgresql://…]   (defaults: 8080, build/board.sqlite)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
port=8080
database="$build/board.sqlite"
while [ $# -gt 0 ]; do
  case "$1" in
  --port) port="$2"; shift 2 ;;
  --database) database="$2"; shift 2 ;;
  *) echo "usage: scripts/board.sh [--port N] [--database FILE|postgresql://…]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh" --no-build "$build"
targets=(zarvola_board zarvola_assets)
# The replay that verifies races; a tree without it still serves, and its races wait in the queue.
if cmake --build "$build" --target help | grep -q ' zarvola_verify$'; then targets+=(zarvola_verify); fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

site_args=()
if [ -f "$root/build-web/site/index.html" ] || command -v emcmake >/dev/null; then
  [ -f "$root/build-web/site/index.html" ] || bash "$root/scripts/web.sh"
  site_args=(--site "$root/build-web/site")
else
  echo "board.sh: no browser site (scripts/web.sh builds it); serving the board page alone"
fi
echo "board.sh: open http://127.0.0.1:$port/board.html"
cd "$build/game"
exec "$build/zarvola_board" --database "$database" --port "$port" "${site_args[@]}"
