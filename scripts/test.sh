#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build (warnings are errors) and
# once with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzzer for
# FUZZ_SECONDS (default 10). Runs under xvfb-run when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test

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

# The table checker on the shipped table: thousands of balls per policy through the
# real physics and rules. Any fault fails; with PINBALL_TABLECHECK_STRICT=0 only a
# flipper fault (a ball into or through a flipper, or one at rest against a lowered
# flipper that stays) does. Slow steps are left out here:
# a test never fails on a busy or slow machine (the checker itself reports them by
# default).
check_table() {
  local report folder status=0
  report=$(mktemp)
  folder=$(mktemp -d)  # the checker makes the height map beside the level
  cp "$root"/data/* "$folder"/
  (cd "$folder" && "$root/build/tablecheck" --json --balls "${TABLECHECK_BALLS:-3000}" --slow-step-ms 0 \
    --picture "$root/build/tablecheck.png" asciitest.txt) >"$report" || status=$?
  rm -rf "$folder"
  local faults flipper_faults
  faults=$(sed -n 's/^  "faultCount": \([0-9]*\),$/\1/p' "$report")
  flipper_faults=$(grep -e '"kind": "' -e '"inside": true' -e '"through": true' -e '"rolledOff": false' "$report" |
    grep -c -e 'through a flipper' -e 'FlipperMesh (#' -e '"inside": true' -e '"through": true' \
      -e '"rolledOff": false' || true)
  echo "tablecheck: ${faults:-?} faults on the shipped table, $flipper_faults at a flipper (picture: build/tablecheck.png)"
  if [[ $status -gt 1 || -z "$faults" || $flipper_faults -gt 0 ]]; then
    grep -m 20 -e '"kind"' "$report" || true
    rm -f "$report"
    return 1
  fi
  if [[ $faults -gt 0 ]]; then
    grep -m 20 -e '"kind"' "$report" || true
    if [[ "${PINBALL_TABLECHECK_STRICT:-1}" == 1 ]]; then
      rm -f "$report"
      return 1
    fi
  fi
  rm -f "$report"
}
check_table

if [[ -f "$root/tests/fuzz/CMakeLists.txt" ]]; then
  CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DPINBALL_FUZZ=ON -DPINBALL_TESTS=OFF -DPINBALL_BENCH=OFF
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
fi
echo "pinball: $passed passed, 0 failed"
