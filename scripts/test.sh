#!/usr/bin/env bash
# Checks the formatting, then sets up (with the test-only packages), builds and runs every test headless:
# the suite, the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each
# fuzzer, the Windows build under Wine, and the browser build under Node and in headless Chromium. Every build treats warnings in our code as errors. Ends with the test runner's summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

echo "== Format"
# Every tracked C++ file must be exactly as clang-format 14 leaves it under the checked-in .clang-format.
if ! command -v clang-format-14 >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang-format-14 >/dev/null
fi
mapfile -t sources < <(git -C "$root" ls-files '*.cpp' '*.h')
(cd "$root" && clang-format-14 --dry-run --Werror "${sources[@]}")
echo "${#sources[@]} files clean"

echo "== Suite (Release)"
"$root/scripts/setup.sh" --tests "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" --timeout 900) | tee "$root/build/suite.log"

echo "== Suite under AddressSanitizer and UndefinedBehaviorSanitizer"
"$root/scripts/setup.sh" --tests "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DZARVOLA_SANITIZE=ON
# The graphics and sound libraries keep some memory to the end of the process; lsan.supp names them.
# intercept_tls_get_addr=0: this runtime guesses a thread-local block's bounds from the 16 bytes before
# it when the block starts 16 bytes into a page, and a malloc'd block of a loaded library sometimes
# does; the leak check then reads an address near zero and its tracer crashes after the tests have
# passed. Blocks found that way are ordinary heap memory, still reached through the thread's TLS vector.
# The packaging tests (install/…) and the real-window smoke run in the Release stage: what they check is the
# shipped build, not this one.
(cd "$root/build-sanitize" && \
  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs" --timeout 1800 -E "Install|install/|Smoke") \
  | tee "$root/build-sanitize/suite.log"

if [ -f "$root/fuzz/CMakeLists.txt" ]; then
  echo "== Fuzzers, briefly"
  CC=clang CXX=clang++ "$root/scripts/setup.sh" --tests "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVOLA_FUZZ=ON -DZARVOLA_TESTS=OFF
  (cd "$root/build-fuzz" && ctest --output-on-failure -j "$jobs" -L fuzz) | tee "$root/build-fuzz/fuzz.log"
fi

echo "== Windows build under Wine"
# Test-only: the cross compiler, GoogleTest's sources, Wine, the Turkish keyboard layout for the smoke
# test, and unzip for the installer test. The Windows build itself installs what building it needs
# (scripts/windows.sh).
WINDOWS_TEST_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 x11-xkb-utils xvfb xauth xdotool zip unzip
  python3)
. "$root/scripts/install_missing.sh"
install_missing "${WINDOWS_TEST_PACKAGES[@]}"
wine_start=$(date +%s)
ZARVOLA_WINDOWS_TESTS=ON bash "$root/scripts/windows.sh"
# The logic tests under Wine (cases that draw use a hidden WGL window, so an X server runs), then the
# real zarvola.exe driven on Xvfb, with its journal replayed on Linux.
(cd "$root/build-windows/cmake" && xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure --timeout 900) \
  | tee "$root/build-windows/wine.log"
smoke="Windows.SmokeUnderWine"
# The Windows game's journal goes to a record board too, which must verify it to the record the game stored.
board_check=""
[ -x "$root/build/zarvola_board" ] &&
  board_check="$root/build/zarvola_board $root/build/zarvola_verify windows"
if ZARVOLA_BOARD_CHECK="$board_check" bash "$root/tests/windows/wine_smoke.sh" "$root/build-windows/zarvola.exe" "$root/build/tests/close_window" \
  "$root/build/zarvola_replay" "$root/build-windows/assets/game/doku" "$root/build-windows/cmake/wine-prefix" \
  "$root/build-windows/cmake/zarvola_replay.exe"; then
  echo "100% tests passed, 0 tests failed out of 1 ($smoke)" | tee "$root/build-windows/wine-smoke.log"
else
  echo "0% tests passed, 1 tests failed out of 1 ($smoke)" | tee "$root/build-windows/wine-smoke.log"
fi
echo "Windows stage: $(( $(date +%s) - wine_start )) s"

echo "== Browser"
# Test-only: Chromium (headless, with a software WebGL), npm for puppeteer-core (pinned by
# tests/web/package-lock.json), GoogleTest's sources. The browser build itself installs what building it needs
# (scripts/web.sh). The logic tests run under Node; the page tests drive the site in Chromium and replay
# its journal on Linux with the Release stage's zarvola_replay.
BROWSER_TEST_PACKAGES=(chromium googletest python3)
. "$root/scripts/install_missing.sh"
install_missing "${BROWSER_TEST_PACKAGES[@]}"
# Where Node.js came with its own npm (not Debian's packages), Debian's npm would conflict with it.
command -v npm >/dev/null || install_missing npm
browser_start=$(date +%s)
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
bash "$root/scripts/web.sh" -DZARVOLA_TESTS=ON -DZARVOLA_LINUX_BUILD="$root/build"
NODE_PATH=/usr/share/nodejs cmake --build "$root/build-web/cmake" -j "$jobs"
(cd "$root/build-web/cmake" && ctest --output-on-failure -j "$jobs" --timeout 900) | tee "$root/build-web/browser.log"
# The browser game's won races, sent to a record board, must verify to the record the browser stored:
# the keyboard's (the play test). (The touch test's race joins it when that test runs in CI again.)
if [ -x "$root/build/zarvola_board" ]; then
  for run in "Board.VerifiesTheBrowsersWonRace play won-race board"; do
    read -r check folder name log <<<"$run"
    recorded="$(find "$root/build-web/cmake" -type d -path "*/web/$folder" | head -1)"
    if bash "$root/tests/board/verify_recorded.sh" "$root/build/zarvola_board" "$root/build/zarvola_verify" \
      "$root/build/game/doku" "$recorded/$name.journal" "$recorded/$name.skor.ytl" web; then
      echo "100% tests passed, 0 tests failed out of 1 ($check)" | tee "$root/build-web/$log.log"
    else
      echo "0% tests passed, 1 tests failed out of 1 ($check)" | tee "$root/build-web/$log.log"
    fi
  done
fi
echo "Browser stage: $(( $(date +%s) - browser_start )) s"

echo "== Summary"
logs=("$root/build/suite.log" "$root/build-sanitize/suite.log" "$root/build-fuzz/fuzz.log"
  "$root/build-windows/wine.log" "$root/build-windows/wine-smoke.log" "$root/build-web/browser.log"
  "$root/build-web/board.log" "$root/build-web/board-touch.log")
for log in "${logs[@]}"; do
  [ -f "$log" ] && grep -E "tests passed|tests failed" "$log" | sed "s|^|$(basename "$(dirname "$log")"): |"
done
passed=0; failed=0
for log in "${logs[@]}"; do
  [ -f "$log" ] || continue
  line=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$log" | tail -1) || continue
  total=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.*, ([0-9]+) tests failed.*/\1/')
  passed=$((passed + total - bad)); failed=$((failed + bad))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
