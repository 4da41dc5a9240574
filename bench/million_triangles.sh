#!/usr/bin/env bash
# The shipped table with its floor cut into a million triangles, as a player meets it:
#   bench/million_triangles.sh [BUILD_FOLDER]
# Writes the level (the floor, mesh 0, becomes a grid of 500 x 1000 cells of two
# triangles each over the table's 11 x 20 rectangle, every other mesh as shipped) into a
# folder of its own, then under an Xvfb server of its own prints how long the built
# game takes from its start to its first frame, casting the height map and again with
# the height file it wrote, and its frame period over FRAME_SECONDS (default 5). Last,
# the table checker plays BALLS balls per policy (default 10) on it, each for up to 30 s,
# and counts the physics steps that took more than SLOW_STEP_MS (default 1) milliseconds
# of processor time: its slow-step faults.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
frame_seconds=${FRAME_SECONDS:-5}
balls=${BALLS:-10}
slow_ms=${SLOW_STEP_MS:-1}
preload="$build/tests/libpinball_swap_log.so"
[[ -x "$build/pinball" && -x "$build/tablecheck" && -f "$preload" ]] ||
  { echo "build $build has no pinball, tablecheck or swap log library" >&2; exit 2; }

# shellcheck source=bench/own_display.sh
source "$root/bench/own_display.sh"

# The level: the shipped file up to mesh 0's header, the grid, the rest from mesh 1 on.
# Each cell's triangles turn the way the shipped floor's do.
cp "$root"/data/* "$work"/
level="$root/data/asciitest.txt"
{
  sed -n '1,/^# mesh 0$/p' "$level"
  sed -n '/^# mesh 0$/,/^# mesh 1$/p' "$level" | sed -n 2p
  awk -v nx=500 -v nz=1000 'BEGIN {
    print (nx + 1) * (nz + 1)
    for (k = 0; k <= nz; ++k) for (i = 0; i <= nx; ++i) printf "%.6g 0 %.6g\n", 11 * i / nx, -20 * k / nz
    print 2 * nx * nz
    for (k = 0; k < nz; ++k) for (i = 0; i < nx; ++i) {
      a = k * (nx + 1) + i; b = a + nx + 1
      print a, b, a + 1
      print a + 1, b, b + 1
    }
  }'
  sed -n '/^# mesh 1$/,$p' "$level"
} >"$work/asciitest.txt"

start_display

# Starts the game, prints the seconds to its first frame, lets it run, and ends it.
run_game() {
  local label=$1 seconds=$2 log="$work/swaps.log" start end game
  rm -f "$log"
  start=$(date +%s%N)
  (cd "$work" && DISPLAY=$display SDL_AUDIODRIVER=dummy LD_PRELOAD="$preload" PINBALL_SWAP_LOG="$log" \
    exec "$build/pinball" >/dev/null 2>&1) &
  game=$!
  until [[ -s $log ]]; do
    kill -0 "$game" 2>/dev/null || { echo "$label: the game ended before its first frame" >&2; return 1; }
    sleep 0.02
  done
  end=$(date +%s%N)
  awk -v label="$label" -v ns=$((end - start)) 'BEGIN { printf "%s: first frame after %.2f s\n", label, ns / 1e9 }'
  sleep "$seconds"
  kill "$game"
  wait "$game" 2>/dev/null || true
}

run_game "start, casting the height map" 0
[[ -f "$work/height.txt" ]] || { echo "the game wrote no height file" >&2; exit 1; }
run_game "start with the height file" "$frame_seconds"
awk 'NR > 1 { print ($1 - last) / 1e6 } { last = $1 }' "$work/swaps.log" | sort -n |
  awk '{ p[NR] = $1 } END { median = p[int((NR + 1) / 2)]; last = int(NR * 0.99) < 1 ? 1 : int(NR * 0.99)
        printf "frames: %d, period median %.1f p99 %.1f ms (%.1f a second)\n", NR + 1, median, p[last], 1000 / median }'

report=$(cd "$work" && "$build/tablecheck" --json --balls "$balls" --threads 4 --ball-seconds 30 \
  --slow-step-ms "$slow_ms" --picture none --no-flipper-probes asciitest.txt 2>/dev/null || true)
steps=$(grep -c '"kind": "slow step"' <<<"$report" || true)
faults=$(sed -n 's/^  "faultCount": \([0-9]*\),$/\1/p' <<<"$report")
echo "tablecheck: $((3 * balls)) balls of up to 30 s (at most $((3 * balls * 900)) steps):" \
  "steps over $slow_ms ms of processor time $steps, faults of any kind ${faults:-?}"
