#!/usr/bin/env bash
# Balls per second of the table checker on the shipped table, on 1, 2, 4, 8 and all
# cores, with the processor time the balls cost: on a machine that others share, the
# processor time per ball shows the checker's own cost when the wall clock cannot.
#     bench/tablecheck_scaling.sh [BUILD_FOLDER] [BALLS_PER_POLICY]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
balls=${2:-2000}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$root"/data/* "$folder"/
cd "$folder"
"$build/tablecheck" --balls 1 --picture none --no-flipper-probes asciitest.txt >/dev/null 2>&1 || true  # the height map
cores=$(nproc)
TIMEFORMAT='%R %U %S'
for threads in 1 2 4 8 "$cores"; do
  [[ $threads -le $cores ]] || continue
  times=$({ time "$build/tablecheck" --threads "$threads" --balls "$balls" --games 0 --picture none --no-flipper-probes \
    --slow-step-ms 0 asciitest.txt >/dev/null 2>&1 || true; } 2>&1)  # faults are not the point here
  read -r wall user system <<<"$times"
  awk -v w="$threads" -v n="$((3 * balls))" -v wall="$wall" -v cpu="$(awk -v u="$user" -v s="$system" 'BEGIN{print u+s}')" \
    'BEGIN { printf "%2d threads: %d balls in %.1f s, %.0f balls/s, %.1f ms of processor time per ball (%.0f balls/s per busy core)\n", w, n, wall, n / wall, 1000 * cpu / n, n / cpu }'
done
