# A private X display for the GUI tests, the Wine session and the benchmark. Sourced by bash:
#
#   source tests/support/xvfb.sh
#   xvfb_start DIR [SCREEN]   starts Xvfb on a free display number (screen 1280x1024x24 unless
#                             given), waits until it accepts connections and exports DISPLAY.
#                             DIR, an existing folder, keeps its display number, log and pid.
#   xvfb_remember DIR PID     one more process for xvfb_stop DIR to end, such as a window
#                             manager started on the display.
#   xvfb_stop DIR             ends what was started for DIR, the last started first. Another
#                             process may stop it: only DIR is needed. Harmless when nothing was
#                             started.
#
# KORVLINK_XVFB names the Xvfb program (default: Xvfb on PATH). Every output of the server goes
# to DIR/xvfb.log, never to the caller's: ctest waits until every holder of a test's output has
# closed it.

xvfb_remember() {
  echo "$2" >>"$1/x-processes"
}

xvfb_start() {
  local dir=$1 screen=${2:-1280x1024x24} xvfb=${KORVLINK_XVFB:-Xvfb} pid
  if ! command -v "$xvfb" >/dev/null; then
    echo "xvfb.sh: $xvfb is missing; scripts/setup.sh --tests installs it" >&2
    return 1
  fi
  rm -f "$dir/display"
  # Xvfb picks a free display number itself and writes it to descriptor 3 once it accepts
  # connections.
  "$xvfb" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
  pid=$!
  xvfb_remember "$dir" "$pid"
  for _ in $(seq 200); do
    [[ -s "$dir/display" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -s "$dir/display" ]]; then
    echo "xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    xvfb_stop "$dir"
    return 1
  fi
  DISPLAY=":$(head -n 1 "$dir/display")"
  export DISPLAY
}

xvfb_stop() {
  local dir=$1 pid
  [[ -f "$dir/x-processes" ]] || return 0
  for pid in $(tac "$dir/x-processes"); do
    kill "$pid" 2>/dev/null || continue
    # Our own child is reaped here; one that another process started is polled for, at most two
    # seconds, then killed.
    wait "$pid" 2>/dev/null || true
    for _ in $(seq 40); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -f "$dir/x-processes"
}
