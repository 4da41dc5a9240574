#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need, when missing.
# Idempotent and quiet when everything is present; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libx11-dev
  libgl-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri freeglut3-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool x11-apps openbox
  libpng-dev desktop-file-utils dpkg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  libosmesa6-dev libpng-dev jq
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
