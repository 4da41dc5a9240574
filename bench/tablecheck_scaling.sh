#!/usr/bin/env bash
# Balls per second of the table checker on the shipped table, on 1, 2, 4, 8 and all
# cores: bench/tablecheck_scaling.sh [BUILD_FOLDER] [BALLS_PER_POLICY]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
balls=${2:-2000}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$root"/data/* "$folder"/
cd "$folder"
"$build/tablecheck" --balls 1 --picture none --no-flipper-probes asciitest.txt >/dev/null 2>&1 || true  # the height map
cores=$(nproc)
for workers in 1 2 4 8 "$cores"; do
  [[ $workers -le $cores ]] || continue
  "$build/tablecheck" --threads "$workers" --balls "$balls" --picture none --no-flipper-probes --slow-step-ms 0 \
    asciitest.txt 2>&1 >/dev/null | grep '^tablecheck: .* balls in'
done
