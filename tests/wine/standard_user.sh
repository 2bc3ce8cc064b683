#!/usr/bin/env bash
# Runs a command in the Wine session as a standard user finds Windows: the Windows directory and
# the program folders cannot be written (mounted read-only; root is needed to mount, and without
# it the test is skipped with exit code 77). An earlier version's KORVLINK.INI is put into the
# Windows directory first, as such a user may find one there.
#
#   standard_user.sh STATE_DIR COMMAND [ARG...]
set -euo pipefail
# A command that fails ends the run: say which, so that a failure is never silent.
trap 'echo "standard_user: line $LINENO: $BASH_COMMAND failed" >&2' ERR

state=$1
shift

if [[ $(id -u) != 0 ]]; then
  echo "skipped: mounting the Windows directory read-only needs root"
  exit 77
fi
# shellcheck source=/dev/null
source "$state/env"
wineserver=${KORVLINK_WINESERVER:-wineserver}
drive="$WINEPREFIX/drive_c"
printf '[Setup]\r\nKorvo path=old\r\nViewer path=old viewer\r\n' >"$drive/windows/KORVLINK.INI"
folders=("$drive/windows")
for folder in "$drive/Program Files" "$drive/Program Files (x86)"; do
  [[ -d "$folder" ]] && folders+=("$folder")
done

# Wine's server opens the files its programs ask for, so it must see the read-only folders too:
# the session's server is stopped, and the run starts one of its own in a mount namespace of its
# own, where the read-only folders are seen by this run alone and go with it. Every Wine process
# of the run is stopped (wineserver -k) before the namespace ends; then the session's server is
# started again, outside.
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -w >/dev/null 2>&1 || true
status=0
unshare --mount --propagation private bash -c '
  wineserver=$1 count=$2
  shift 2
  for folder in "${@:1:count}"; do
    mount --bind "$folder" "$folder"
    mount -o remount,bind,ro "$folder"
  done
  shift "$count"
  status=0
  "$@" || status=$?
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  exit "$status"
' standard_user "$wineserver" "${#folders[@]}" "${folders[@]}" "$@" || status=$?
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
rm -f "$drive/windows/KORVLINK.INI"
exit "$status"
