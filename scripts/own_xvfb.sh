# shellcheck shell=bash
# Sourced by the test command and the bench scripts: start_own_xvfb SCREEN starts an
# Xvfb server on a display number it picks itself and sets own_xvfb_display (":N")
# and own_xvfb_pid; it returns 1 when no server came up within 10 s. With -displayfd
# and no number the server tries numbers until it can take every socket of one, the
# abstract socket too, which other containers and chroots on the network namespace
# share: a free lock file alone would not prove a number free, and the tests' clients
# could reach a server that is not theirs.
start_own_xvfb() {
  local screen=$1 answer
  answer=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$answer" </dev/null >/dev/null 2>&1 &
  own_xvfb_pid=$!
  # The server writes its number and a line end once it accepts clients.
  for _ in $(seq 100); do
    if [[ -s $answer && -z $(tail -c 1 "$answer") ]]; then
      own_xvfb_display=":$(head -n 1 "$answer")"
      rm -f "$answer"
      return 0
    fi
    kill -0 "$own_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$own_xvfb_pid" 2>/dev/null || true
  rm -f "$answer"
  return 1
}
