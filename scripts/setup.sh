#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all are there:
#   scripts/setup.sh play   what the game needs to be built and to run
#   scripts/setup.sh test   that, and what the tests, benchmarks, fuzzers and the
#                           package's checks need
# apt's own lines show what it fetches and sets up. Uses sudo when not run as root.
set -euo pipefail

play_packages=(
  g++ make cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libx11-dev libwayland-dev
  libgl-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libpng-dev
)
test_packages=(
  xvfb xauth xdotool x11-apps openbox weston xwayland
  desktop-file-utils dpkg-dev lintian appstream
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  jq
)

case "${1:-}" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh play|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
