# The setup dialog on an X display, driven by keyboard as a user would (xdotool). Sourced by bash:
#
#   source tests/support/setup_dialog.sh
#   focus TITLE                  waits (bounded) for a shown window with exactly that title and
#                                gives it the keyboard; fails when none shows.
#   gone TITLE                   waits (bounded) until no window of that title is shown.
#   setup_install KORVLINK [COMMAND]
#                                starts KORVLINK's setup dialog, types COMMAND into the emulator
#                                field when given, presses Install, closes its notice and
#                                presses OK. Fails, saying which step on standard error, when a
#                                window does not show or go, or when setup mode ends with a
#                                status other than 0; the dialog is ended then.

focus() {
  local window
  window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) || return 1
  [[ -n "$window" ]] && xdotool windowfocus --sync "$window"
}

gone() {
  local _
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
    sleep 0.05
  done
  return 1
}

# Ends the setup dialog PID after a step that went wrong, and says which: setup_abandon PID TEXT.
setup_abandon() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  echo "$2" >&2
  return 1
}

setup_install() {
  local korvlink=$1 command=${2:-} setup status=0
  "$korvlink" &
  setup=$!
  focus "Korvo Explorer extension" || { setup_abandon "$setup" "the setup dialog did not open"; return 1; }
  if [[ -n "$command" ]]; then
    xdotool key ctrl+a && xdotool type --delay 5 "$command"
  fi
  xdotool key Tab Tab Tab Tab Tab space
  focus korvlink || { setup_abandon "$setup" "Install showed no notice"; return 1; }
  xdotool key Return
  # The focus is back on Install once the notice is gone; OK is two controls before it.
  gone korvlink || { setup_abandon "$setup" "the notice did not close"; return 1; }
  xdotool key shift+Tab shift+Tab space
  wait "$setup" || status=$?
  [[ "$status" -eq 0 ]] || { echo "the setup dialog ended with status $status" >&2; return 1; }
}
