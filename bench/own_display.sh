# Sourced by the bench scripts: a scratch folder ($work) and an Xvfb server of the
# script's own ($display, started by start_display), gone when the script ends together
# with every process whose pid the script adds to $pids.
work=$(mktemp -d)
display=":$((200 + RANDOM % 500))"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
}
