#!/usr/bin/env bash
# Runs one Windows program of the Wine session while the prefix's Windows directory is mounted
# read-only, as a standard user finds it on Windows (root is needed to mount; without it the
# test is skipped with exit code 77). KORVLINK.INI is put there first, so that the program finds
# an old file to keep.
#
#   read_only_windows.sh SESSION_SCRIPT STATE_DIR PROGRAM [ARG...]
set -euo pipefail

session=$1
state=$2
shift 2

if [[ $(id -u) != 0 ]]; then
  echo "skipped: mounting the Windows directory read-only needs root"
  exit 77
fi
# shellcheck source=/dev/null
source "$state/env"
wineserver=${KORVLINK_WINESERVER:-wineserver}
windows="$WINEPREFIX/drive_c/windows"
printf '[Setup]\r\nKorvo path=old\r\nViewer path=old viewer\r\n' >"$windows/KORVLINK.INI"

# Wine's server opens the files its programs ask for, so it must see the read-only directory
# too: the session's server is stopped, and the run starts one of its own in a mount namespace
# of its own, where the read-only directory is seen by this run alone and goes with it. Every
# Wine process of the run is stopped (wineserver -k) before the namespace ends; then the
# session's server is started again, outside.
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -w >/dev/null 2>&1 || true
status=0
unshare --mount --propagation private bash -c '
  windows=$1 wineserver=$2 session=$3 state=$4
  shift 4
  mount --bind "$windows" "$windows"
  mount -o remount,bind,ro "$windows"
  status=0
  bash "$session" run "$state" "$@" || status=$?
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  exit "$status"
' read_only_windows "$windows" "$wineserver" "$session" "$state" "$@" || status=$?
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
rm -f "$windows/KORVLINK.INI"
exit "$status"
