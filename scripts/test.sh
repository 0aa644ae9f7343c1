#!/usr/bin/env bash
# Sets up (with the test-only packages), builds and runs every test headless: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of each fuzzer. Ends with the test runner's summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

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
(cd "$root/build-sanitize" && \
  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs" --timeout 1800 -E "Install|Smoke") \
  | tee "$root/build-sanitize/suite.log"

if [ -f "$root/fuzz/CMakeLists.txt" ]; then
  echo "== Fuzzers, briefly"
  CC=clang CXX=clang++ "$root/scripts/setup.sh" --tests "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVOLA_FUZZ=ON -DZARVOLA_TESTS=OFF
  (cd "$root/build-fuzz" && ctest --output-on-failure -j "$jobs" -L fuzz) | tee "$root/build-fuzz/fuzz.log"
fi

echo "== Summary"
for log in "$root/build/suite.log" "$root/build-sanitize/suite.log" "$root/build-fuzz/fuzz.log"; do
  [ -f "$log" ] && grep -E "tests passed|tests failed" "$log" | sed "s|^|$(basename "$(dirname "$log")"): |"
done
passed=0; failed=0
for log in "$root/build/suite.log" "$root/build-sanitize/suite.log" "$root/build-fuzz/fuzz.log"; do
  [ -f "$log" ] || continue
  line=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$log" | tail -1) || continue
  total=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.*, ([0-9]+) tests failed.*/\1/')
  passed=$((passed + total - bad)); failed=$((failed + bad))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
