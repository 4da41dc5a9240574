#!/usr/bin/env bash
# Sets up, builds and starts the game in the run folder run/, which holds the table.
# Arguments go to the game: ./scripts/play.sh --replay replays/last.replay shows the
# last game played there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" play
"$root/scripts/build.sh" build-play -DPINBALL_TESTS=OFF -DPINBALL_BENCH=OFF
mkdir -p "$root/run"
# The height map is made from the table; a changed table needs a new one.
if ! cmp -s "$root/data/asciitest.txt" "$root/run/asciitest.txt"; then
  rm -f "$root/run/height.txt"
fi
cp "$root"/data/* "$root/run/"
cd "$root/run"
exec "$root/build-play/pinball" "$@"
