#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build (warnings are errors) and
# once with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzzer for
# FUZZ_SECONDS (default 10). Runs under xvfb-run when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

if [[ -z "${DISPLAY:-}" && -z "${PINBALL_UNDER_XVFB:-}" ]]; then
  export PINBALL_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

jobs=$(nproc)
passed=0
# Runs the tests of one build folder and adds their count to the total.
run_tests() {
  local log
  log=$(mktemp)
  (cd "$root/$1" && ctest --output-on-failure --no-tests=error --parallel "$jobs") | tee "$log"
  passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")))
  rm -f "$log"
}

"$root/scripts/build.sh" build -DPINBALL_WERROR=ON -DPINBALL_TESTS=ON -DPINBALL_BENCH=ON
run_tests build

"$root/scripts/build.sh" build-asan -DPINBALL_WERROR=ON -DPINBALL_SANITIZE=ON -DPINBALL_TESTS=ON -DPINBALL_BENCH=OFF
run_tests build-asan

if [[ -f "$root/tests/fuzz/CMakeLists.txt" ]]; then
  CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DPINBALL_FUZZ=ON -DPINBALL_TESTS=OFF -DPINBALL_BENCH=OFF
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
fi
echo "pinball: $passed passed, 0 failed"
