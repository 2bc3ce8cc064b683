#!/usr/bin/env bash
# A new user's trip on a real X display: Install in the setup dialog (typed and pressed as a
# user would), then `gio open` and `xdg-open` on a small real resource fork start the emulator
# on its data file; `korvlink --unregister` gives the previous default back as GIO reads it,
# and a second one changes nothing. Started from the menu entry's action (no terminal), it says
# what it did in a message box.
#   desktop_trip_test.sh KORVLINK RECORDER
# Runs under tests/gtk/run_with_xvfb.sh: DISPLAY is an X server, HOME and XDG_* a fresh folder.
set -euo pipefail
korvlink=$1
recorder=$2
fail() { echo "desktop_trip_test: $*" >&2; exit 1; }
# shellcheck source=tests/support/setup_dialog.sh
source "$(dirname "$0")/../support/setup_dialog.sh"
# The first line of what GIO says of a type's applications: "...: the default's id".
gio_default() { gio mime "$1" | head -n 1 | sed 's/.*: //'; }

# The previous default, an application of the system's (in XDG_DATA_DIRS).
export XDG_DATA_DIRS="$HOME/system:/usr/share" GIO_USE_VFS=local
mkdir -p "$HOME/system/applications" "$XDG_CONFIG_HOME" "$HOME/docs"
printf '[Desktop Entry]\nType=Application\nName=Previous\nExec=%s previous %%f\nMimeType=application/octet-stream;\n' \
  "$recorder" >"$HOME/system/applications/previous.desktop"
printf '[Default Applications]\napplication/octet-stream=previous.desktop;\n' >"$XDG_CONFIG_HOME/mimeapps.list"
[[ $(gio_default application/octet-stream) == previous.desktop ]] || fail "no previous default to begin with"

# Install: the emulator command typed into its field, Install, its notice, OK.
setup_install "$korvlink" "\"$recorder\" emulator" || fail "Install in the setup dialog failed"
[[ $(gio_default application/octet-stream) == korvlink-open.desktop ]] || fail "Install did not make korvlink the default"

# A small resource fork (its header as the emulator writes it: 00 00 01 00, fifth byte 0, as a
# Windows icon begins) and its data file.
printf '\0\0\1\0\0\0\2\x3a\0\0\1\x1c\0\0\0\x1e' >"$HOME/docs/%report"
head -c 584 /dev/zero >>"$HOME/docs/%report"
printf 'data' >"$HOME/docs/report"
opened() {
  local recorded="$HOME/recorded"
  rm -f "$recorded"
  RECORDER_OUT="$recorded" "$@" >/dev/null 2>&1 || true
  for _ in $(seq 200); do [[ -e "$recorded" ]] && break; sleep 0.05; done
  [[ -e "$recorded" ]] && tr '\0' '\n' <"$recorded" | head -n 2
}
expected="emulator
$HOME/docs/report"
[[ "$(opened gio open "$HOME/docs/%report")" == "$expected" ]] || fail "gio open did not start the emulator on the data file"
[[ "$(opened env XDG_CURRENT_DESKTOP=X-Generic xdg-open "$HOME/docs/%report")" == "$expected" ]] \
  || fail "xdg-open did not start the emulator on the data file"

# Undone from the menu entry's action: no terminal, so a message box says what was undone.
"$korvlink" --unregister >"$HOME/unregister.out" 2>&1 &
unregister=$!
focus korvlink || { kill "$unregister"; fail "--unregister without a terminal showed no message"; }
xdotool key Return
wait "$unregister" || fail "--unregister ended with status $?"
grep -q '^Unregistered korvlink from the desktop:' "$HOME/unregister.out" || fail "--unregister said: $(cat "$HOME/unregister.out")"
[[ $(gio_default application/octet-stream) == previous.desktop ]] || fail "the previous default is not back"
for type in application/x-korvo-resource-fork application/x-apple-rsr; do
  # Where the machine knows the type (korvlink's package installed), it has the default of the
  # type it is a kind of; korvlink is none of its applications either way.
  applications=$(gio mime "$type")
  [[ "$applications" != *korvlink* ]] || fail "korvlink is still an application for $type: $applications"
done
# Nor does the list name its entry any longer, which an installed package's entry would answer.
[[ -f "$XDG_CONFIG_HOME/mimeapps.list" ]] || fail "--unregister removed the user's list"
if grep -q -F korvlink "$XDG_CONFIG_HOME/mimeapps.list"; then fail "mimeapps.list still names korvlink"; fi

# A second time, in a terminal's place (no display): nothing to undo, nothing changed.
again=$(env -u DISPLAY "$korvlink" --unregister) || fail "a second --unregister ended with status $?"
[[ "$again" == "Nothing to undo: korvlink is not registered with the desktop." ]] || fail "a second --unregister said: $again"
[[ $(gio_default application/octet-stream) == previous.desktop ]] || fail "a second --unregister changed the default"
echo "desktop_trip_test: ok"
