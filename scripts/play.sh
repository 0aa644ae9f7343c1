#!/usr/bin/env bash
# Installs what building and running need (only what is missing), builds, and starts the game in the folder that
# holds its doku/. The packages only the tests use are left to scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
cd "$root/build/game"
exec "$root/build/zarvola" "$@"
