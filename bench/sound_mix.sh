#!/usr/bin/env bash
# What a player hears of a few minutes of play, measured:
#   bench/sound_mix.sh [BUILD_FOLDER]
# Plays the built game under an Xvfb server of its own for SOUND_SECONDS (default 180)
# with SDL's disk audio driver, keys from xdotool: a game after another, a launch of some
# strength as soon as a ball is lost, the flippers tapped and sometimes held at random
# (xdotool presses Left Shift with Right Shift: that flips both), a nudge now and then
# and, once in a while, a long one that tilts. Each debug line is stamped with the audio file's
# size when it was seen; build/bench/sound_levels then prints the loudest sample and the
# clipped ones, every effect's count, share and level, the wall knocks' busiest second
# and the rolling's level against the effects. SEED (default 1) picks the key sequence;
# START_KEY=e plays extended games instead of classic ones (n).
# KEEP=FOLDER keeps the audio file and the stamped log there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${SOUND_SECONDS:-180}
[[ -x "$build/pinball" && -x "$build/bench/sound_levels" ]] ||
  { echo "build $build has no pinball or bench/sound_levels" >&2; exit 2; }

# shellcheck source=bench/own_display.sh
source "$root/bench/own_display.sh"

start_display
cp "$root"/data/* "$work"/
audio="$work/audio.raw"
log="$work/stamped.log"
# perl's -s reads the file's size without starting a process per line.
(cd "$work" && exec env DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$build/pinball" \
  2> >(AUDIO=$audio perl -ne 'BEGIN { $| = 1 } printf "%d %s", (-s $ENV{AUDIO}) // 0, $_' >"$log") >/dev/null) &
pids+=($!)
for _ in $(seq 300); do
  grep -q "Level loaded correctly" "$log" 2>/dev/null && break
  sleep 0.1
done
export DISPLAY=$display
window=$(xdotool search --sync --name '^pinball$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 1

RANDOM=${SEED:-1}
tap() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
# A time in seconds from $1 to $2 hundredths.
between() {
  local hundredths=$(($1 + RANDOM % ($2 - $1)))
  printf '%d.%02d' $((hundredths / 100)) $((hundredths % 100))
}
heard() { grep -c "Sound $1: " "$log" || true; }
# One ball: a launch, then the flippers and nudges until the ball is lost (or, when it
# came back onto the plate or stays somewhere, another launch after a while).
play_ball() {
  local lost
  lost=$(heard hole)
  tap space "$(between 40 110)"
  local since=$SECONDS
  while ((SECONDS < end)) && [[ $(heard hole) == "$lost" ]]; do
    case $((RANDOM % 20)) in
      0) tap z 0.05 ;;
      1) tap slash 0.05 ;;
      2) ((RANDOM % 3 == 0)) && tap z 0.6 ;;
      3 | 4) tap Shift_L "$(between 50 150)" ;;
      5 | 6) tap Shift_R "$(between 50 150)" ;;
      7 | 8 | 9 | 10 | 11) tap Shift_L 0.12 ;;
      *) tap Shift_R 0.12 ;;
    esac
    sleep "$(between 20 150)"
    if ((SECONDS - since > 25)); then
      tap space "$(between 40 110)"
      since=$SECONDS
    fi
  done
}
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
  over=$(heard "game over")
  tap "${START_KEY:-n}" 0.1
  while ((SECONDS < end)) && [[ $(heard "game over") == "$over" ]]; do play_ball; done
done
tap Escape 0.1
sleep 1
if [[ -n ${KEEP:-} ]]; then
  mkdir -p "$KEEP"
  cp "$audio" "$log" "$KEEP"/
fi
"$build/bench/sound_levels" "$audio" "$log" "$work"
