#!/usr/bin/env bash
# Sets up, builds and starts the game in the folder that holds its doku/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
cd "$root/build/game"
exec "$root/build/zarvola"
