#!/usr/bin/env bash
# Runs every fuzzer built in build-fuzz/ for SECONDS seconds each: scripts/fuzz.sh SECONDS
# Each starts from a scratch copy of its seeds in tests/fuzz/corpus/, so the committed
# corpus stays as it is. A crash, leak or timeout fails the script; the input that
# caused it is kept in build-fuzz/artifacts/; the fuzzers after a failing one still run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
built=$root/build-fuzz/tests/fuzz
artifacts=$root/build-fuzz/artifacts
input_timeout=10   # seconds one input may take before it counts as a hang
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"

# fuzzer name : seed folder (also the name of its dictionary, if there is one)
ran=0
failures=()
for pair in level_reader:level bmp_decoder:bmp wav_check:wav replay_reader:replay; do
  fuzzer=$built/fuzz_${pair%%:*}
  seeds=${pair##*:}
  [[ -x $fuzzer ]] || continue
  mkdir -p "$work/$seeds"
  cp "$root/tests/fuzz/corpus/$seeds/"* "$work/$seeds/"
  options=(-max_total_time="$seconds" -timeout="$input_timeout" -print_final_stats=1
           -artifact_prefix="$artifacts/fuzz_${pair%%:*}-")
  if [[ -f $root/tests/fuzz/$seeds.dict ]]; then
    options+=(-dict="$root/tests/fuzz/$seeds.dict")
  fi
  echo "== $(basename "$fuzzer") for ${seconds}s"
  "$fuzzer" "${options[@]}" "$work/$seeds" || failures+=("$(basename "$fuzzer")")
  ran=$((ran + 1))
done

if (( ran == 0 )); then
  echo "no fuzzer built in $built: run CC=clang CXX=clang++ scripts/build.sh build-fuzz -DPINBALL_FUZZ=ON" >&2
  exit 1
fi
if (( ${#failures[@]} > 0 )); then
  echo "fuzz: ${failures[*]} failed (inputs in $artifacts)" >&2
  exit 1
fi
