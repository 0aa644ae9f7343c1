#!/usr/bin/env bash
# Builds the browser version: installs what is missing (Emscripten and the optimiser's parser, and what the
# native asset generator needs), generates the assets with the native generator, builds the WebAssembly
# program with emcmake and assembles the site:
#   build-web/site/      index.html, page.js, page.css, zarvola.js, zarvola.wasm, zarvola-data.js,
#                        zarvola.data.gz (the generated doku/ folder, gzipped)
#   build-web/zarvola-web.zip   the same folder, for any static host
# Serve it with: python3 -m http.server -d build-web/site
# Extra arguments go to the Emscripten configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
jobs="$(nproc)"
[ "$jobs" -le 2 ] || jobs=2

. "$root/scripts/install_missing.sh"
# emcc's optimiser needs Debian's acorn, which the machine's Node finds only through NODE_PATH; zip packs
# the site.
install_missing emscripten node-acorn zip
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "web.sh: the native asset generator and the assets (build-web/native/game/doku)"
"$root/scripts/setup.sh" --no-build "$out/native" -DZARVOLA_TESTS=OFF
cmake --build "$out/native" --target zarvola_assets -j "$jobs"
doku="$out/native/game/doku"

echo "web.sh: the WebAssembly program (build-web/cmake)"
# The browser tests (tests/web) are built by scripts/test.sh; pass -DZARVOLA_TESTS=ON to build them here.
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DZARVOLA_TESTS=OFF "$@" >/dev/null
cmake --build "$out/cmake" --target zarvola -j "$jobs"

echo "web.sh: the site (build-web/site)"
site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp "$root"/web/index.html "$root"/web/page.js "$root"/web/page.css "$site"/
cp "$out/cmake/zarvola.js" "$out/cmake/zarvola.wasm" "$site"/
# The asset folder as one data file, mounted at doku/ before the game starts. The player's record is
# not packed: it lives in the browser's store.
python3 /usr/share/emscripten/tools/file_packager.py "$site/zarvola.data" --preload "$doku@/doku" \
  --exclude '*/skor.ytl' --js-output="$site/zarvola-data.js" --no-node \
  2> >(grep -v 'Remember to build the main file with' >&2) >/dev/null
# Sent compressed whatever the server: the page inflates it (DecompressionStream).
gzip -9 -n "$site/zarvola.data"
rm -f "$out/zarvola-web.zip"
(cd "$site" && zip -q -r -9 "$out/zarvola-web.zip" .)

# The download the page makes, raw and as a server would send it compressed.
total=0
gz=0
for f in "$site"/*; do
  total=$((total + $(stat -c %s "$f")))
  gz=$((gz + $(gzip -9 -c "$f" | wc -c)))
done
echo "web.sh: site ready: $total bytes, $gz bytes gzipped (build-web/site, build-web/zarvola-web.zip)"
echo "web.sh: play it with: python3 -m http.server -d build-web/site  (then open http://localhost:8000/)"
