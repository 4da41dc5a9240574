#!/usr/bin/env bash
# Sets up, builds and starts the game in the run folder run/, which holds the table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DPINBALL_TESTS=OFF -DPINBALL_BENCH=OFF
mkdir -p "$root/run"
cp -u "$root"/data/* "$root/run/" 2>/dev/null || true
cd "$root/run"
exec "$root/build/pinball"
