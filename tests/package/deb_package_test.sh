#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack, unpacked into a throwaway root (as
# dpkg would install it, without touching this machine), and run from there.
#   deb_package_test.sh BUILD_DIR RECORDER
# Runs under tests/gtk/run_with_xvfb.sh, so DISPLAY is an X server and HOME is a fresh folder.
set -euo pipefail
build=$1
recorder=$2
work=$(mktemp -d /tmp/korvlink-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_package_test: $*" >&2; exit 1; }
# shellcheck source=tests/support/setup_dialog.sh
source "$(dirname "$0")/../support/setup_dialog.sh"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/staging" >/dev/null)
deb=$(ls "$work"/packages/*.deb)
info=$(dpkg-deb --info "$deb")
[[ "$info" == *"Depends:"*"libgtk-3-0"* ]] || fail "the package does not depend on GTK 3"

# Everything lies under /usr, and nothing in it points back into the build tree.
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
if grep -v -E '^\./(usr(/.*)?)?$' <<<"$contents"; then
  fail "files outside /usr"
fi
root="$work/root"
dpkg-deb -x "$deb" "$root"
grep -r -l -F "$build" "$root" && fail "the package refers to the build tree"
for file in usr/bin/korvlink usr/lib/korvlink/libkorvlink-gtk.so usr/share/korvlink/korvlink.HLP \
            usr/share/applications/korvlink.desktop usr/share/applications/korvlink-open.desktop \
            usr/share/icons/hicolor/32x32/apps/korvlink.png usr/share/mime/packages/korvlink.xml; do
  [[ -e "$root/$file" ]] || fail "missing $file"
done
desktop-file-validate "$root/usr/share/applications/korvlink.desktop" "$root/usr/share/applications/korvlink-open.desktop"
# The MIME type as the system's database takes it in (shared-mime-info's trigger runs this).
cp -r "$root/usr/share/mime" "$work/mime"
update-mime-database "$work/mime"
grep -q -x '60:application/x-korvo-resource-fork:%\*' "$work/mime/globs2" || fail "the MIME type was not taken in"

# Launcher mode from the installed copy: the emulator starts on the data file.
korvlink="$root/usr/bin/korvlink"
mkdir -p "$HOME/docs" "$XDG_CONFIG_HOME/korvlink"
: >"$HOME/docs/report"
: >"$HOME/docs/%report"
printf '[Setup]\nKorvo path="%s" emulator\n' "$recorder" >"$XDG_CONFIG_HOME/korvlink/korvlink.INI"
RECORDER_OUT="$work/recorded" "$korvlink" "$HOME/docs/report"
for _ in $(seq 100); do [[ -e "$work/recorded" ]] && break; sleep 0.05; done
[[ "$(tr '\0' '\n' <"$work/recorded" | head -n 2)" == "emulator
$HOME/docs/report" ]] || fail "the emulator did not get the document"

# The installed copy finds its module beside it: a message loads it from /usr/lib/korvlink.
LD_DEBUG=files "$korvlink" "$HOME/docs/missing" 2>"$work/loader.log" &
message=$!
focus korvlink || { kill "$message"; fail "no message box from the installed copy"; }
xdotool key Return
wait "$message"
grep -q -E "file=$root/usr/(bin/\.\./)?lib/korvlink/libkorvlink-gtk\.so" "$work/loader.log" \
  || fail "the module was not loaded from the installed copy"

# And its help file: F1 in the setup dialog opens the help window at the setup topic.
"$korvlink" &
setup=$!
focus "Korvo Explorer extension" || { kill "$setup"; fail "the setup dialog did not open"; }
xdotool key F1
opened=yes
timeout 10 xdotool search --sync --onlyvisible --name '^Setting up korvlink$' >/dev/null || opened=no
if focus "Korvo Explorer extension"; then xdotool key Escape; else kill "$setup"; fi
status=0
wait "$setup" || status=$?
[[ "$opened" == yes ]] || fail "F1 did not open the installed help file"
# Escape is Cancel: setup mode ends having saved nothing, which is no failure.
[[ "$status" -eq 0 ]] || fail "the setup dialog ended with status $status after Escape"

# Installed for every user, Install names the package's own opener entry in the user's defaults
# and writes no entry of the user's; removing the package takes that entry away, and openers,
# xdg-open under no desktop included, start the previous default by themselves. The openers see
# the package and a previous default for binary files, and no application of this machine's (an
# installed korvlink among them); korvlink's setup dialog sees the machine's too, for GTK.
system="$work/system"
mkdir -p "$system/applications"
printf '[Desktop Entry]\nType=Application\nName=Previous\nExec=%s previous %%f\nMimeType=application/octet-stream;\n' \
  "$recorder" >"$system/applications/previous.desktop"
export PATH="$root/usr/bin:$PATH" GIO_USE_VFS=local
openers=(env "XDG_DATA_DIRS=$root/usr/share:$system")
gio_default() { "${openers[@]}" gio mime application/octet-stream | head -n 1 | sed 's/.*: //'; }
# Under no desktop xdg-open knows: none named, no session bus to ask one for.
no_desktop=(env -u XDG_CURRENT_DESKTOP -u DE -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
            -u MATE_DESKTOP_SESSION_ID "DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus")
# What xdg-open started on $1: the recorder's first argument, or what xdg-open said.
xdg_opened() {
  local status=0
  rm -f "$work/recorded"
  RECORDER_OUT="$work/recorded" "${no_desktop[@]}" "${openers[@]}" xdg-open "$1" >"$work/xdg-open.log" 2>&1 || status=$?
  for _ in $(seq 100); do [[ -e "$work/recorded" ]] && break; sleep 0.05; done
  if [[ -e "$work/recorded" ]]; then
    tr '\0' '\n' <"$work/recorded" | head -n 1
  else
    echo "nothing (xdg-open: exit $status: $(cat "$work/xdg-open.log"))"
  fi
}
printf '\0\1\377' >"$HOME/docs/binary"
printf '\0\1\377' >"$HOME/docs/%binary"
# The caches of the types the entries claim, which the desktop's trigger builds when a package
# comes or goes: what GIO and xdg-mime read the defaults of no one's choice from.
index() { update-desktop-database "$root/usr/share/applications" "$system/applications"; }
index

# The package's entry claims no type: to a user who never pressed Install it is none of the
# applications for what korvlink opens, and the previous default stays.
for type in application/octet-stream application/x-korvo-resource-fork application/x-apple-rsr; do
  mime=$("${openers[@]}" gio mime "$type")
  [[ "$mime" != *korvlink* ]] || fail "before Install, GIO says: $mime"
done
[[ $(gio_default) == previous.desktop ]] || fail "the package took the default before Install: $(gio_default)"

XDG_DATA_DIRS="$root/usr/share:$system:/usr/share" setup_install "$korvlink" || fail "Install in the setup dialog failed"
[[ ! -e "$XDG_DATA_HOME/applications/korvlink-open.desktop" ]] || fail "Install wrote an entry of the user's"
[[ $(gio_default) == korvlink-open.desktop ]] || fail "Install did not make the package's entry the default"
[[ $(xdg_opened "$HOME/docs/binary") == emulator ]] || fail "xdg-open did not start korvlink: $(xdg_opened "$HOME/docs/binary")"

# Removed as dpkg removes a package: its files, then the folders left empty.
dpkg-deb --fsys-tarfile "$deb" | tar -t | while read -r file; do
  [[ -d "$root/$file" ]] || rm -f "$root/$file"
done
index
find "$root" -mindepth 1 -depth -type d -empty -delete
[[ ! -e "$root/usr/share/applications/korvlink-open.desktop" ]] || fail "the package's entry was not removed"
[[ $(gio_default) == previous.desktop ]] || fail "GIO does not fall back to the previous default: $(gio_default)"
[[ $(xdg_opened "$HOME/docs/binary") == previous ]] \
  || fail "xdg-open does not fall back to the previous default: $(xdg_opened "$HOME/docs/binary")"
echo "deb_package_test: ok"
