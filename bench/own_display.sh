# Sourced by the bench scripts: a scratch folder ($work) and an Xvfb server of the
# script's own ($display, started by start_display), gone when the script ends together
# with every process whose pid the script adds to $pids.
# shellcheck source=scripts/own_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/own_xvfb.sh"
work=$(mktemp -d)
display=
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  start_own_xvfb 1280x1024x24 || { echo "bench: no Xvfb server came up" >&2; exit 1; }
  pids+=("$own_xvfb_pid")
  display=$own_xvfb_display
}
