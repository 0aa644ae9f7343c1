#!/bin/bash
# Counts the game's mutable globals: objects with static storage (namespace scope, static members, static
# locals) that are not const, in the objects of every game library (build/libgame_*.a). A const object
# with relocations lands in .data.rel.ro and is not counted; neither are the compiler's and the standard
# library's own objects.
# Usage: scripts/count_globals.sh <build folder> [-v]   (the game libraries must be built)
# The render back ends' own state (gl1/, gles2/, and the scaled surface they share) is counted apart, as the
# back ends are the GL devices.
set -euo pipefail
build=${1:?usage: count_globals.sh <build folder> [-v]}
list=$(nm --format=sysv -C --defined-only "$build"/libgame_*.a 2>/dev/null |
  awk -F'|' '$4 ~ /OBJECT|TLS/ && $7 !~ /rodata|data\.rel\.ro/ {
    name = $1; sub(/[ \t]+$/, "", name); print name }' |
  grep -v -e '^vtable for' -e '^typeinfo' -e '^guard variable' -e '^std::' -e '^__' -e '^DW\.ref\.' |
  sort -u)
backends=$(echo "$list" | grep -c -e '^gles2::' -e '^gl1::' -e '^scaled_surface::' -e 'RENDER_BACKEND' -e '^(anonymous namespace)::backend$' || true)
if [ "${2:-}" = "-v" ]; then echo "$list"; fi
echo "mutable globals: $(echo "$list" | grep -c . || true) (of which render back ends: $backends)"
