#!/usr/bin/env bash
# KORVLINK.EXE tells Explorer that the file associations changed, as Microsoft asks of a program
# that changes them: SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, NULL, NULL), once, after an
# Install that was written; an OK without Install tells nothing. Wine's shell keeps such a notice
# inside the process that sends it, where no other program hears it: the call itself is watched,
# in Wine's relay log of that one function.
#   explorer_notice.sh STATE_DIR SETUP_DRIVER KORVLINK.EXE RECORDER.EXE
set -euo pipefail
# A command that fails ends the run: say which, so that a failure is never silent.
trap 'echo "explorer_notice: line $LINENO: $BASH_COMMAND failed" >&2' ERR
state=$1 driver=$2 exe=$3 recorder=$4
# shellcheck source=/dev/null
source "$state/env"
wine=${KORVLINK_WINE:-wine}
status=0
fail() { echo "explorer_notice: $*" >&2; status=1; }

debug_key='HKCU\Software\Wine\Debug'
forget() {
  "$wine" reg delete "$debug_key" /v RelayInclude /f </dev/null >/dev/null 2>&1 || true
  "$wine" reg delete 'HKCU\Software\Classes\Unknown' /f </dev/null >/dev/null 2>&1 || true
}
trap forget EXIT
"$wine" reg add "$debug_key" /v RelayInclude /d shell32.SHChangeNotify /f </dev/null >/dev/null 2>&1

# The calls of SHChangeNotify in one setup run (MODE: --install-then-ok or --ok), one a line.
notices() {
  local log
  log=$(mktemp)
  WINEDEBUG=+relay "$wine" "$driver" "$1" "$exe" "$recorder" </dev/null >"$log" 2>&1 ||
    fail "setup $1: $(grep -v ':Call \|:Ret \|:trace:' "$log")"
  grep -o 'Call shell32\.SHChangeNotify([^)]*)' "$log" || true
  rm -f "$log"
}

expected='Call shell32.SHChangeNotify(08000000,00000000,00000000,00000000)'
got=$(notices --install-then-ok)
[[ "$got" == "$expected" ]] || fail "Install, then OK: told Explorer [$got], not once [$expected]"
got=$(notices --ok)
[[ -z "$got" ]] || fail "OK without Install told Explorer [$got]"
exit "$status"
