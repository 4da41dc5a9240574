#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build (warnings are errors) and
# once with AddressSanitizer and UndefinedBehaviorSanitizer, then the table checker on
# the shipped table and each fuzzer for FUZZ_SECONDS (default 10). Without a display
# it starts an Xvfb server of its own. Every stage runs even when one before it
# failed; the closing line counts the tests and stages that passed and failed, and
# the status is 1 when anything failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test || { echo "pinball: the set-up failed; nothing was built or tested" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]]; then
  # shellcheck source=scripts/own_xvfb.sh
  source "$root/scripts/own_xvfb.sh"
  start_own_xvfb 1280x1024x24 || { echo "pinball: no Xvfb server came up; nothing was tested" >&2; exit 1; }
  trap 'kill "$own_xvfb_pid" 2>/dev/null' EXIT
  export DISPLAY=$own_xvfb_display
fi

jobs=$(nproc)
passed=0
failed=0
# Counts one stage (a build, the table check, the fuzzers) by its status.
count_stage() {
  local name=$1 status=$2
  if [[ $status -eq 0 ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "pinball: $name failed"
  fi
}

# Runs the tests of one build folder and adds their counts to the totals; when ctest
# gives no summary (it could not run at all) the folder counts as one failed stage.
run_tests() {
  local log summary
  log=$(mktemp)
  (cd "$root/$1" && ctest --output-on-failure --no-tests=error --parallel "$jobs") | tee "$log"
  summary=$(sed -n 's/.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log")
  rm -f "$log"
  if [[ -z $summary ]]; then
    count_stage "the tests in $1" 1
    return
  fi
  local failures=${summary% *} total=${summary#* }
  passed=$((passed + total - failures))
  failed=$((failed + failures))
}

# Builds one folder and runs its tests; a build that fails is one failed stage.
build_and_test() {
  local folder=$1
  shift
  if "$root/scripts/build.sh" "$folder" "$@"; then
    run_tests "$folder"
  else
    count_stage "the build in $folder" 1
  fi
}

build_and_test build -DPINBALL_WERROR=ON -DPINBALL_TESTS=ON -DPINBALL_BENCH=ON
# The sanitizer build's replay tests play back games the plain build's window recorded.
build_and_test build-asan -DPINBALL_WERROR=ON -DPINBALL_SANITIZE=ON -DPINBALL_TESTS=ON -DPINBALL_BENCH=OFF \
  -DPINBALL_RECORDING_BUILD="$root/build"

# The table checker on the shipped table: thousands of balls per policy through the
# real physics and rules. Its status is 1 on any fault, 2 when it could not check.
# Any fault fails; with PINBALL_TABLECHECK_STRICT=0 only a flipper fault (a ball into
# or through a flipper, or one at rest against a lowered flipper that stays) does.
# Slow steps are left out here: a test never fails on a busy or slow machine (the
# checker itself reports them by default).
flipper_faults='[.faults[]? | select(.kind == "through a flipper" or (.mesh | tostring | startswith("FlipperMesh")))]
  + [.flippers[]? | (.cradle[]?, .aimMap[]?) | select(.inside or .through)]
  + [.flippers[]? | .rest[]? | select(.rolledOff | not)] | length'
check_table() {
  local report folder status=0
  report=$(mktemp)
  folder=$(mktemp -d)  # the checker makes the height map beside the level
  cp "$root"/data/* "$folder"/
  (cd "$folder" && "$root/build/tablecheck" --json --balls "${TABLECHECK_BALLS:-3000}" --slow-step-ms 0 \
    --picture "$root/build/tablecheck.png" asciitest.txt) >"$report" || status=$?
  rm -rf "$folder"
  if [[ $status -gt 1 ]] || ! jq -e . "$report" >/dev/null 2>&1; then
    echo "tablecheck: could not check the shipped table (status $status)"
    rm -f "$report"
    return 1
  fi
  local faults at_flippers
  faults=$(jq '.faultCount' "$report")
  at_flippers=$(jq "$flipper_faults" "$report")
  echo "tablecheck: $faults faults on the shipped table, $at_flippers at a flipper (picture: build/tablecheck.png)"
  jq -c '.faults[]?' "$report" | head -n 20
  rm -f "$report"
  if [[ $at_flippers -gt 0 ]]; then return 1; fi
  if [[ $status -eq 1 && "${PINBALL_TABLECHECK_STRICT:-1}" == 1 ]]; then return 1; fi
  return 0
}
check_table
count_stage "the table check" $?

if [[ -f "$root/tests/fuzz/CMakeLists.txt" ]]; then
  if CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DPINBALL_FUZZ=ON -DPINBALL_TESTS=OFF -DPINBALL_BENCH=OFF; then
    "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
    count_stage "the fuzzers" $?
  else
    count_stage "the build in build-fuzz" 1
  fi
fi
echo "pinball: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
