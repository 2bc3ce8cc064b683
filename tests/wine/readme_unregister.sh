#!/usr/bin/env bash
# The README's steps that undo Install, taken from README.md as a user copies them, run after a
# real Install (KORVLINK.EXE's setup, Install, then OK): they remove what Install wrote and each
# key it leaves empty, keep what the user had, and change nothing when the registration names
# another program. The Windows download's README.txt gives the same lines.
#   readme_unregister.sh STATE_DIR SETUP_DRIVER KORVLINK.EXE RECORDER.EXE README.md README.txt.in
set -euo pipefail
# A command that fails ends the run: say which, so that a failure is never silent.
trap 'echo "readme_unregister: line $LINENO: $BASH_COMMAND failed" >&2' ERR
state=$1 driver=$2 exe=$3 recorder=$4 readme=$5 readme_txt=$6
# shellcheck source=/dev/null
source "$state/env"
wine=${KORVLINK_WINE:-wine}
status=0
fail() { echo "readme_unregister: $*" >&2; status=1; }

# The first bat block of the README's section on undoing Install, with Windows' line ends, as
# Notepad saves it.
steps=$(mktemp -d /tmp/korvlink-readme-XXXXXX)
trap 'rm -rf "$steps"; "$wine" reg delete "HKCU\\Software\\Classes\\Unknown" /f </dev/null >/dev/null 2>&1 || true' EXIT
awk '/^## What Install changes/ { section = 1; next }
     section && /^## / { exit }
     section && /^```bat$/ { block = 1; next }
     block && /^```$/ { exit }
     block { printf "%s\r\n", $0 }' "$readme" >"$steps/unregister.cmd"
[[ -s "$steps/unregister.cmd" ]] || { echo "readme_unregister: no bat block in the README's section on undoing Install" >&2; exit 1; }
# README.txt's lines between its two dashed lines.
awk '/^  -+$/ { if (inside) exit; inside = 1; next } inside { printf "%s\r\n", $0 }' "$readme_txt" >"$steps/txt.cmd"
cmp -s "$steps/unregister.cmd" "$steps/txt.cmd" ||
  fail "README.txt's lines to undo Install differ from README.md's: $(diff "$steps/unregister.cmd" "$steps/txt.cmd" | tr -d '\r')"

classes='HKCU\Software\Classes'
reg() { "$wine" reg "$@" </dev/null; }
present() { reg query "$1" >/dev/null 2>&1; }
# The data of KEY's default value, or nothing.
default_value() {
  reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p' | grep -vx '(value not set)' || true
}
install() {
  "$wine" "$driver" --install-then-ok "$exe" "$recorder" </dev/null || fail "$1: Install, then OK, failed"
}
run_steps() {
  "$wine" cmd /c "Z:${steps//\//\\}\\unregister.cmd" </dev/null >/dev/null 2>&1 || true
}
reset() { reg delete "$classes\\Unknown" /f >/dev/null 2>&1 || true; }

# Nothing of the user's: nothing is left.
reset
install "nothing before"
present "$classes\\Unknown\\shell\\open\\command" || fail "Install wrote no registration"
run_steps
present "$classes\\Unknown" && fail "nothing before: left $(reg query "$classes\\Unknown" /s | tr -d '\r')"

# The user's own verb, and a value of theirs: kept; Install's verb and default verb: gone.
reset
reg add "$classes\\Unknown\\shell\\edit\\command" /ve /d 'edit.exe "%1"' /f >/dev/null
reg add "$classes\\Unknown" /v Mine /d kept /f >/dev/null
install "the user's own verb"
run_steps
[[ "$(default_value "$classes\\Unknown\\shell\\edit\\command")" == 'edit.exe "%1"' ]] || fail "the user's verb was removed"
present "$classes\\Unknown\\shell\\open" && fail "the user's own verb: Install's open verb is left"
[[ -z "$(default_value "$classes\\Unknown\\shell")" ]] || fail "the user's own verb: the default verb is left"
[[ "$(reg query "$classes\\Unknown" /v Mine 2>/dev/null | tr -d '\r' | sed -n 's/^ *Mine *REG_SZ *//p')" == kept ]] ||
  fail "the user's value was removed"

# Another program registered since: nothing changes.
reset
install "another program"
reg add "$classes\\Unknown\\shell\\open\\command" /ve /d '"C:\Other\other.exe" "%1"' /f >/dev/null
run_steps
[[ "$(default_value "$classes\\Unknown\\shell\\open\\command")" == '"C:\Other\other.exe" "%1"' ]] ||
  fail "another program's registration was removed"
[[ "$(default_value "$classes\\Unknown\\shell")" == open ]] || fail "another program's default verb was removed"
exit "$status"
