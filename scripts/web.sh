#!/usr/bin/env bash
# Builds the browser version: installs what is missing (Emscripten and the optimiser's parser, and what the
# native asset generator needs), generates the assets with the native generator, builds the WebAssembly
# program with emcmake and assembles the site:
#   build-web/site/      index.html, manifest.webmanifest, sw.js (the offline cache), and under names that
#                        carry their content's hash: page.js, page.css, zarvola.js, zarvola.wasm,
#                        zarvola-data.js, zarvola.data.gz (the generated doku/ folder, gzipped, but the
#                        grass and road pictures), zarvola-ground.js (the Worker that makes those two in
#                        the page), czetekno.mp3 (the music, fetched after the rest), the icons,
#                        race.png (the picture a shared link shows), zarvola-watch.js and .wasm (watching
#                        a record board's race), board_link.js, watch.js;
#                        gzipped copies (name.gz) for hosts that send those (web/assemble.py)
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

echo "web.sh: the native asset generator, the assets and the icon (build-web/native)"
"$root/scripts/setup.sh" --no-build "$out/native" -DZARVOLA_TESTS=OFF
cmake --build "$out/native" --target zarvola_assets zarvola_icon -j "$jobs"
doku="$out/native/game/doku"

echo "web.sh: the WebAssembly program (build-web/cmake)"
# The browser tests (tests/web) are built by scripts/test.sh; pass -DZARVOLA_TESTS=ON to build them here.
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DZARVOLA_TESTS=OFF "$@" >/dev/null
cmake --build "$out/cmake" --target zarvola zarvola-watch zarvola_ground -j "$jobs"

echo "web.sh: the site (build-web/site)"
site="$out/site"
built="$out/files"
rm -rf "$built"
mkdir -p "$built"
cp "$out/cmake/zarvola.js" "$out/cmake/zarvola.wasm" "$out/cmake/zarvola-ground.js" "$out/cmake/zarvola-watch.js" \
  "$out/cmake/zarvola-watch.wasm" "$built"/
# The picture a link to the site shows (og:image): the README's race, rendered headless by the game
# itself (scripts/screenshot.sh).
cp "$root/docs/screenshot.png" "$built/race.png"
"$out/native/zarvola_icon" 192 "$built/icon-192.png" 512 "$built/icon-512.png"
# The asset folder as one data file, mounted at doku/ before the game starts. The player's record is
# not packed: it lives in the browser's store. Nor are the grass and the road: the page makes them
# (zarvola-ground.js); nor the music, which the page fetches after the rest (nothing plays before the
# player's first click).
cp "$doku/ses/czetekno.mp3" "$built/czetekno.mp3"
python3 /usr/share/emscripten/tools/file_packager.py "$built/zarvola.data" --preload "$doku@/doku" \
  --exclude '*/skor.ytl' --exclude '*/yol/cim.bmp' --exclude '*/yol/yol.bmp' --exclude '*/ses/czetekno.mp3' \
  --js-output="$built/zarvola-data.js" --no-node \
  2> >(grep -v 'Remember to build the main file with' >&2) >/dev/null
# Sent compressed whatever the server: the page inflates it (DecompressionStream).
gzip -9 -n "$built/zarvola.data"
python3 "$root/web/assemble.py" "$root/web" "$built" "$site"
rm -f "$out/zarvola-web.zip"
(cd "$site" && zip -q -r -9 "$out/zarvola-web.zip" .)

# The download the page makes, raw and as a server would send it compressed.
total=0
gz=0
for f in "$site"/*; do
  [ "${f%.gz}" = "$f" ] || [ "${f%.data.gz}" != "$f" ] || continue  # the copies for hosts that send them
  [ "${f#"$site"/race.}" = "$f" ] || continue  # only for shared links
  total=$((total + $(stat -c %s "$f")))
  gz=$((gz + $(gzip -9 -c "$f" | wc -c)))
done
echo "web.sh: site ready: $total bytes, $gz bytes gzipped (build-web/site, build-web/zarvola-web.zip)"
echo "web.sh: play it with: python3 -m http.server -d build-web/site  (then open http://localhost:8000/)"
