#!/usr/bin/env bash
# One replay played by every kind of build, to show they all round alike:
#   bench/same_bits.sh REPLAY [LEVEL_FOLDER]
# The plain build (build/) and, each in a folder of its own under build-bits/, the
# sanitizer build, a build for this processor (-march=native, which has FMA here), the
# same with clang, and the installed game (cmake --install into a scratch folder, run
# through its launcher under an Xvfb server of the script's own). Each one makes the
# level's height map itself, in a copy of LEVEL_FOLDER (default data/), and plays the
# replay there (the installed game plays the shipped table): the checkers print the
# state hash they reach, the installed game its "Replay ended" line, and any build
# whose state is not the recorded one says so. The status is 0 when every build
# reached the recorded state.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
replay=$(readlink -f "${1:?usage: bench/same_bits.sh REPLAY [LEVEL_FOLDER]}")
level_folder=$(cd "${2:-$root/data}" && pwd)
jobs=$(nproc)

# shellcheck source=bench/own_display.sh
source "$root/bench/own_display.sh"

# build_variant NAME TARGET [cmake options...]: configures and builds one target; what
# the compiler said is shown only when the build fails.
build_variant() {
  local name=$1 target=$2 log
  shift 2
  log="$work/build-$name.log"
  if ! { cmake -S "$root" -B "$root/build-bits/$name" -DPINBALL_TESTS=OFF -DPINBALL_BENCH=OFF "$@" &&
    cmake --build "$root/build-bits/$name" --target "$target" --parallel "$jobs"; } >"$log" 2>&1; then
    cat "$log" >&2
    exit 2
  fi
}

failures=0
# check_with NAME CHECKER: the checker plays the replay on a fresh copy of the level.
check_with() {
  local name=$1 checker=$2 table status=0
  table=$(mktemp -d -p "$work")
  cp "$level_folder"/* "$table"/
  rm -f "$table/height.txt"
  printf '%-14s ' "$name:"
  (cd "$table" && ASAN_OPTIONS=detect_leaks=0 "$checker" --replay "$replay" asciitest.txt) || status=$?
  if ((status != 0)); then failures=$((failures + 1)); fi
}

check_with plain "$root/build/tablecheck"
build_variant asan tablecheck -DPINBALL_SANITIZE=ON
check_with sanitizers "$root/build-bits/asan/tablecheck"
build_variant native tablecheck -DCMAKE_CXX_FLAGS=-march=native
check_with march=native "$root/build-bits/native/tablecheck"
CC=clang CXX=clang++ build_variant clang-native tablecheck -DCMAKE_CXX_FLAGS=-march=native
check_with clang-native "$root/build-bits/clang-native/tablecheck"

# The installed game, as a player runs it: its launcher fills its folder with the
# shipped table, and the game casts the height map there.
build_variant installed all
cmake --install "$root/build-bits/installed" --prefix "$work/root" >/dev/null
start_display
home="$work/home"
mkdir -p "$home"
log="$work/installed.log"
env HOME="$home" XDG_DATA_HOME= DISPLAY="$display" SDL_AUDIODRIVER=dummy "$work/root/games/tilt-pinball" \
  --replay "$replay" 2>"$log" || failures=$((failures + 1))
printf '%-14s ' "installed:"
grep -h -e '^Replay ended' -e '^Replay .* refused' -e 'not the one recorded' "$log" || echo "no replay line"
if grep -q -e 'refused' -e 'not the one recorded' "$log"; then failures=$((failures + 1)); fi
exit $((failures > 0))
