# A private X display for the GUI tests, the Wine session and the benchmark. Sourced by bash:
#
#   source tests/support/xvfb.sh
#   xvfb_start DIR [SCREEN]   starts Xvfb on a free display number (screen 1280x1024x24 unless
#                             given), waits until it accepts connections and exports DISPLAY.
#                             DIR, an existing folder, keeps its display number, log and pid.
#   xvfb_remember DIR PID     one more process for xvfb_stop DIR to end, such as a window
#                             manager started on the display; -SID: every process of the
#                             session SID.
#   xvfb_window_manager DIR   starts a light window manager (openbox) on the display and
#                             waits until it manages the screen, as on a user's desktop.
#   xvfb_session_bus DIR      starts a private D-Bus session bus and exports
#                             DBUS_SESSION_BUS_ADDRESS. It runs in a session of its own, so
#                             that what it starts on demand (the accessibility bus and its
#                             registry) ends with it.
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
  # connections. -noreset: by default the server resets whenever its last client leaves, and
  # refuses the next one meanwhile (a program started just after xdotool or a screen reader's
  # library had a look would fail to open the display).
  "$xvfb" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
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

# Waits, at most ten seconds, until `test CHECK FILE` holds (CHECK: -e exists, -s is not empty).
xvfb_wait_for() {
  for _ in $(seq 200); do
    test "$1" "$2" && return 0
    sleep 0.05
  done
  return 1
}

xvfb_window_manager() {
  local dir=$1
  if ! command -v openbox >/dev/null; then
    echo "xvfb.sh: openbox is missing; scripts/setup.sh --tests installs it" >&2
    return 1
  fi
  rm -f "$dir/wm-ready"
  # Openbox runs its start-up command once it manages the screen.
  openbox --sm-disable --startup "touch '$dir/wm-ready'" </dev/null >"$dir/wm.log" 2>&1 &
  xvfb_remember "$dir" "$!"
  if ! xvfb_wait_for -e "$dir/wm-ready"; then
    echo "xvfb.sh: openbox did not start:" >&2
    cat "$dir/wm.log" >&2
    return 1
  fi
}

xvfb_session_bus() {
  local dir=$1
  rm -f "$dir/bus" "$dir/bus-pid"
  # The bus leads a session of its own, whose number is its process id.
  setsid dbus-daemon --session --nofork --print-address=3 --print-pid=4 3>"$dir/bus" 4>"$dir/bus-pid" \
    </dev/null >"$dir/bus.log" 2>&1 &
  if ! xvfb_wait_for -s "$dir/bus-pid" || ! xvfb_wait_for -s "$dir/bus"; then
    echo "xvfb.sh: the session bus did not start:" >&2
    cat "$dir/bus.log" >&2
    return 1
  fi
  xvfb_remember "$dir" "-$(head -n 1 "$dir/bus-pid")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# Whether the process PID, or a process of the session written -SID, still runs (a zombie has
# ended, whoever reaps it).
xvfb_running() {
  local states
  if [[ $1 == -* ]]; then
    states=$(ps -o stat= --sid "${1#-}" 2>/dev/null)
  else
    states=$(ps -o stat= -p "$1" 2>/dev/null)
  fi
  grep -q '^ *[^Z ]' <<<"$states"
}

xvfb_stop() {
  local dir=$1 pid
  [[ -f "$dir/x-processes" ]] || return 0
  for pid in $(tac "$dir/x-processes"); do
    kill -- "$pid" 2>/dev/null || continue
    # Our own child is reaped here; one that another process started is polled for, at most two
    # seconds, then killed.
    wait "${pid#-}" 2>/dev/null || true
    for _ in $(seq 40); do
      xvfb_running "$pid" || break
      sleep 0.05
    done
    kill -9 -- "$pid" 2>/dev/null || true
  done
  rm -f "$dir/x-processes"
}
