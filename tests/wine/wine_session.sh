#!/usr/bin/env bash
# One Wine session for the Wine tests of one ctest run: a fresh prefix in a temporary directory,
# one wineserver kept running from the first test to the last (Wine starts slowly), and an Xvfb
# display when none is set (message boxes need one).
#
#   wine_session.sh start STATE_DIR                  creates the prefix, starts the server
#   wine_session.sh run STATE_DIR PROGRAM [ARG...]   runs one Windows program in the session
#   wine_session.sh stop STATE_DIR                   ends the session and removes the prefix
#
# KORVLINK_WINE, KORVLINK_WINESERVER and KORVLINK_XVFB name the programs to use.
set -euo pipefail
# shellcheck source=tests/support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

action=$1
state=$2
shift 2
wine=${KORVLINK_WINE:-wine}
wineserver=${KORVLINK_WINESERVER:-wineserver}

stop_session() {
  if [[ -f "$state/env" ]]; then
    # shellcheck source=/dev/null
    source "$state/env"
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
    [[ "$WINEPREFIX" == */korvlink-wine-* ]] && rm -rf "$WINEPREFIX"
  fi
  [[ -d "$state" ]] && xvfb_stop "$state"
  rm -rf "$state"
}

start_session() {
  stop_session
  mkdir -p "$state"
  local prefix
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/korvlink-wine-XXXXXX")
  # The display outlives this script: the tests that follow run in it, and stop ends it. Room for
  # the desktop of a screen of 150 % (high_dpi.sh); Wine's desktop is 1024x768 otherwise.
  [[ -n "${DISPLAY:-}" ]] || xvfb_start "$state" 1536x1152x24 || { stop_session; exit 1; }
  # No Mono or Gecko to install, no menu entries written into the user's desktop.
  cat >"$state/env" <<ENV
export WINEPREFIX='$prefix' DISPLAY='$DISPLAY' WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
ENV
  # shellcheck source=/dev/null
  source "$state/env"
  "$wineserver" -p </dev/null >/dev/null 2>&1
  # Wine: without a window manager, every window that closes waits two seconds for one; a
  # virtual desktop has none to wait for. The first program also creates the prefix. Windows
  # always has the user's own classes key (its own hive); a new prefix has not.
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="1024x768"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Classes]\r\n' \
    >"$state/desktop.reg"
  # Creating the prefix can make the first program fail now and then: try up to three times.
  local tries=0
  until "$wine" regedit /S "$(winpath "$state/desktop.reg")" </dev/null >>"$state/start.log" 2>&1; do
    if (( ++tries == 3 )); then
      cat "$state/start.log"
      stop_session
      exit 1
    fi
  done
  # Wine: this build looks for its own fonts (MS Sans Serif, Tahoma, Marlett) where they are
  # not, and dialogs would be drawn in another font with other metrics; the prefix's font
  # folder, which it reads too, gets links to them.
  local fonts
  for fonts in /usr/share/wine/fonts /usr/local/share/wine/fonts /opt/wine*/share/wine/fonts; do
    if [[ -d "$fonts" ]]; then
      ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
      break
    fi
  done
  # The desktop that creating the prefix started is not virtual yet: start the session afresh.
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  "$wineserver" -p </dev/null >/dev/null 2>&1
}

# A Linux path as Wine's drive Z: (the root of the file system) names it.
winpath() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }

run_program() {
  # shellcheck source=/dev/null
  source "$state/env"
  local log status=0
  log=$(mktemp)
  # The program's output goes to a file, not to ctest's pipe: processes the session starts on
  # the way (the desktop) live on after it and would hold the pipe open.
  "$wine" "$@" </dev/null >"$log" 2>&1 || status=$?
  # Wine: a volume query on Z:\ tells that it cannot read the device; it answers all the same.
  grep -v 'FS volume label and serial are not available' "$log" || true
  rm -f "$log"
  return "$status"
}

case "$action" in
  start) start_session ;;
  run) run_program "$@" ;;
  stop) stop_session ;;
  *) echo "usage: $0 start|run|stop STATE_DIR ..." >&2; exit 2 ;;
esac
