#!/usr/bin/env bash
# The real game's frame period and processor use under an Xvfb server of its own:
#   bench/game_frames.sh [BUILD_FOLDER] [idle|play]
# idle leaves the start view alone; play launches the ball and taps the flippers all
# through. After 3 s of start-up it counts the frames of FRAME_SECONDS (default 10)
# through the swap-logging library and prints the period's minimum, median, 99th
# percentile and maximum, then the whole game's processor time (user + system, every
# thread) over CPU_SECONDS (default 20) as a share of one core. LOAD=N runs N busy
# loops beside the game meanwhile, to see the pacing on a loaded machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
mode=${2:-idle}
frame_seconds=${FRAME_SECONDS:-10}
cpu_seconds=${CPU_SECONDS:-20}
preload="$build/tests/libpinball_swap_log.so"
[[ -x "$build/pinball" && -f "$preload" ]] || { echo "build $build has no pinball or swap log library" >&2; exit 2; }

# shellcheck source=bench/own_display.sh
source "$root/bench/own_display.sh"

start_display
cp "$root"/data/* "$work"/
(cd "$work" && DISPLAY=$display SDL_AUDIODRIVER=dummy LD_PRELOAD="$preload" PINBALL_SWAP_LOG="$work/swaps.log" \
  exec "$build/pinball" >/dev/null 2>&1) &
game=$!
pids+=("$game")
sleep 3

if [[ $mode == play ]]; then
  (
    export DISPLAY=$display
    while :; do
      xdotool keydown space; sleep 1; xdotool keyup space
      for _ in $(seq 8); do xdotool key --delay 60 Shift_L; sleep 0.3; xdotool key --delay 60 Shift_R; sleep 0.3; done
    done
  ) >/dev/null 2>&1 &
  pids+=($!)
fi
for _ in $(seq "${LOAD:-0}"); do
  (while :; do :; done) &
  pids+=($!)
done

cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
start_ticks=$(cpu_ticks)
start_line=$(wc -l <"$work/swaps.log")
sleep "$frame_seconds"
end_line=$(wc -l <"$work/swaps.log")
sleep $((cpu_seconds > frame_seconds ? cpu_seconds - frame_seconds : 0))
end_ticks=$(cpu_ticks)

sed -n "$((start_line + 1)),${end_line}p" "$work/swaps.log" |
  awk 'NR > 1 { print ($1 - last) / 1e6 } { last = $1 }' | sort -n |
  awk -v mode="$mode" '{ p[NR] = $1; sum += $1 }
    END { printf "%s: %d frames in %.3f s, period min %.3f median %.3f p99 %.3f max %.3f ms\n", mode, NR, sum / 1000,
          p[1], p[int((NR + 1) / 2)], p[int(NR * 0.99)], p[NR] }'
awk -v ticks=$((end_ticks - start_ticks)) -v hz="$(getconf CLK_TCK)" -v s="$cpu_seconds" \
  'BEGIN { printf "whole game: %.2f s of processor time in %d s = %.1f %% of a core\n", ticks / hz, s, 100 * ticks / hz / s }'
