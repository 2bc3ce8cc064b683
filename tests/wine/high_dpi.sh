#!/usr/bin/env bash
# Runs a command in the Wine session on a screen of another scale, as a user with a screen of
# 150 % (144 DPI) or more has it: the system's pixels per inch set to DPI, and a desktop of as
# many more pixels (1024x768 at 96 DPI), so that windows have the room they have at 100 %. The
# session's server is restarted for it, as the scale is read when a program starts, and again
# at 96 DPI afterwards.
#
#   high_dpi.sh STATE_DIR DPI COMMAND [ARG...]
set -euo pipefail
# A command that fails ends the run: say which, so that a failure is never silent.
trap 'echo "high_dpi: line $LINENO: $BASH_COMMAND failed" >&2' ERR

state=$1 dpi=$2
shift 2
# shellcheck source=/dev/null
source "$state/env"
wine=${KORVLINK_WINE:-wine}
wineserver=${KORVLINK_WINESERVER:-wineserver}

# Wine reads the scale from the user's desktop settings (older versions from the current
# configuration's fonts key); both are written.
use_scale() {
  local scale=$1 file
  file=$(mktemp /tmp/korvlink-dpi-XXXXXX.reg)
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"LogPixels"=dword:%08x\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="%dx%d"\r\n' \
    "$scale" "$scale" $((1024 * scale / 96)) $((768 * scale / 96)) >"$file"
  "$wine" regedit /S "Z:${file//\//\\}" </dev/null >/dev/null 2>&1
  rm -f "$file"
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  "$wineserver" -p </dev/null >/dev/null 2>&1
}

trap 'use_scale 96' EXIT
use_scale "$dpi"
"$@"
