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
"$root/scripts/build.sh" build -DPINBALL_WERROR=ON
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs")

"$root/scripts/build.sh" build-asan -DPINBALL_WERROR=ON -DPINBALL_SANITIZE=ON -DPINBALL_BENCH=OFF
(cd "$root/build-asan" && LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" ctest --output-on-failure --parallel "$jobs")

if [[ -f "$root/tests/fuzz/CMakeLists.txt" ]]; then
  CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DPINBALL_FUZZ=ON -DPINBALL_TESTS=OFF -DPINBALL_BENCH=OFF
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
fi
