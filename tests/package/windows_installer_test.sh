#!/usr/bin/env bash
# The Windows installer as a standard user runs it (run this inside tests/wine/standard_user.sh:
# the Windows directory and the program folders cannot be written). It installs silently (/S)
# into the user's own folders and keys; the installed KORVLINK.EXE opens a document; the
# uninstaller (/S) removes what the installer put there, and the user's registration only when
# it names that executable. Installed again, it goes to the folder of the first install; its
# directory page proposes that folder and asks for the space of what it installs; and its
# uninstaller gives up silently, leaving everything, while the installed KORVLINK.EXE runs, and
# with its pages asks the user to close it.
#   windows_installer_test.sh SETUP_EXE EXPECTED_EXE VERSION STATE_DIR RECORDER_W INSTALLER_DRIVER
# EXPECTED_EXE is the executable the installer must install here (64-bit Windows: the x64 one);
# INSTALLER_DRIVER is tests/wine/programs' korvlink_installer_driver.exe.
set -euo pipefail
# A command that fails ends the run: say which, so that a failure is never silent.
trap 'echo "windows_installer_test: line $LINENO: $BASH_COMMAND failed" >&2' ERR
setup=$1 expected=$2 version=$3 state=$4 recorder=$5 installer_driver=$6
# shellcheck source=/dev/null
source "$state/env"
wine=${KORVLINK_WINE:-wine}
status=0
fail() { echo "windows_installer_test: $*" >&2; status=1; }

# The first Wine program of the run starts this namespace's Wine server; while the session's
# server, just stopped outside, is still going away, that start can fail. So a program that gives
# nothing is asked again, a few times, before the run gives up.
ask_wine() {
  local answer tries=0
  until answer=$("$wine" "$@" </dev/null 2>/dev/null | tr -d '\r') && [[ -n "$answer" ]]; do
    (( ++tries < 5 )) || { echo "windows_installer_test: wine $* gave nothing" >&2; return 1; }
    sleep 1
  done
  printf '%s\n' "$answer"
}
windows_value() { ask_wine cmd /c "echo %$1%"; }
unix_path() { ask_wine winepath -u "$1"; }
# The data of value NAME of KEY ("(Default)" for the default value), or nothing.
reg_value() {
  "$wine" reg query "$1" </dev/null 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '{ line = $0; sub(/^ +/, "", line) }
      index(line, name " ") == 1 && match(line, / +REG_[A-Z_]+ */) {
        value = substr(line, RSTART + RLENGTH); if (value != "(value not set)") print value; exit }'
}
# Imports registry text (REGEDIT4 lines) as regedit does.
reg_import() {
  local file
  file=$(mktemp /tmp/korvlink-installer-XXXXXX.reg)
  printf 'REGEDIT4\r\n\r\n%s\r\n' "$1" >"$file"
  "$wine" regedit /S "$(tr / '\\' <<<"Z:$file")" </dev/null >/dev/null 2>&1
  rm -f "$file"
}
# Waits up to a minute for a path to be gone: the uninstaller runs from a copy of itself and
# returns at once.
wait_gone() {
  local tries=0
  while [[ -e "$1" ]] && (( tries++ < 600 )); do sleep 0.1; done
  [[ ! -e "$1" ]]
}

[[ "$(head -c 2 "$setup")" == MZ ]] || { echo "windows_installer_test: the installer is not a Windows program" >&2; exit 1; }
probe="$WINEPREFIX/drive_c/windows/korvlink-probe"
if touch "$probe" 2>/dev/null; then
  rm -f "$probe"
  echo "windows_installer_test: the Windows directory can be written: not a standard user" >&2
  exit 1
fi

local_win=$(windows_value LOCALAPPDATA)
appdata_win=$(windows_value APPDATA)
install_win="$local_win\\Programs\\korvlink"
install=$(unix_path "$install_win")
menu=$(unix_path "$appdata_win\\Microsoft\\Windows\\Start Menu\\Programs\\korvlink")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\korvlink'
command_key='HKCU\Software\Classes\Unknown\shell\open\command'
shell_key='HKCU\Software\Classes\Unknown\shell'
exe_win="$install_win\\KORVLINK.EXE"
reg_exe=${exe_win//\\/\\\\}

# run_installer [FOLDER_W]: installs silently, into FOLDER_W when given (/D), and checks that the
# files are in the folder it should have used: FOLDER_W, else the default.
run_installer() {
  local into=${1:-$install_win}
  "$wine" "$setup" /S ${1:+"/D=$1"} </dev/null >/dev/null 2>&1 || fail "the installer failed (exit $?)"
  for file in KORVLINK.EXE KORVLINK.HLP README.txt LICENSE.txt Uninstall.exe; do
    [[ -s "$(unix_path "$into")/$file" ]] || fail "nothing installed at $into\\$file"
  done
}

# Wine's relay log of SHChangeNotify alone, for the programs started from here on: Wine's shell
# keeps a notice inside the process that sends it, so the call itself is watched.
relay_log=$(mktemp /tmp/korvlink-installer-relay-XXXXXX)
trap 'rm -f "$relay_log"; "$wine" reg delete "HKCU\\Software\\Wine\\Debug" /v RelayInclude /f </dev/null >/dev/null 2>&1 || true' EXIT
"$wine" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d shell32.SHChangeNotify /f </dev/null >/dev/null 2>&1
# The uninstaller (a copy of itself, which goes on after it returns) writes its calls of
# SHChangeNotify to the log, which run_uninstaller leaves in $notices.
# run_uninstaller [FOLDER]: the uninstaller of FOLDER, else of the default folder.
run_uninstaller() {
  local from=${1:-$install}
  WINEDEBUG=+relay "$wine" "$from/Uninstall.exe" /S </dev/null >/dev/null 2>"$relay_log" ||
    fail "the uninstaller failed (exit $?)"
  wait_gone "$from" || fail "the uninstaller left $from: $(ls "$from")"
  notices=$(grep -o 'Call shell32\.SHChangeNotify([^)]*)' "$relay_log" || true)
}

# --- Installed for this user, with no administrator rights ---------------------------------
run_installer
cmp -s "$install/KORVLINK.EXE" "$expected" || fail "the installed KORVLINK.EXE is not $expected"
[[ -e "$menu/korvlink setup.lnk" ]] || fail "no Start-menu entry in $menu"
declare -A entry=(
  [DisplayName]=korvlink [DisplayVersion]=$version [Publisher]="the korvlink developers"
  [DisplayIcon]="$exe_win,0" [InstallLocation]="$install_win" [UninstallString]="\"$install_win\\Uninstall.exe\""
)
for name in "${!entry[@]}"; do
  got=$(reg_value "$uninstall_key" "$name")
  [[ "$got" == "${entry[$name]}" ]] || fail "installed programs: $name is [$got], not [${entry[$name]}]"
done
size=$(reg_value "$uninstall_key" EstimatedSize)
(( size > 100 )) || fail "installed programs: EstimatedSize is [$size] KB"
[[ -z "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\korvlink' DisplayName)" ]] ||
  fail "an entry for every user was written"

# --- The installed executable opens a document -----------------------------------------------
docs="$WINEPREFIX/drive_c/Installed Docs"
mkdir -p "$docs" "$(unix_path "$appdata_win\\korvlink")"
echo x >"$docs/Report"
echo x >"$docs/%Report"
printf '[Setup]\r\nKorvo path="%s" emulator\r\n' "$recorder" >"$(unix_path "$appdata_win\\korvlink")/KORVLINK.INI"
recorded="$WINEPREFIX/drive_c/korvlink-installed.txt"
rm -f "$recorded"
RECORDER_OUT='C:\korvlink-installed.txt' "$wine" "$install/KORVLINK.EXE" 'C:\Installed Docs\Report' </dev/null >/dev/null 2>&1 ||
  fail "the installed KORVLINK.EXE failed"
for _ in $(seq 300); do [[ -e "$recorded" ]] && break; sleep 0.1; done
started=$(grep '^wcommandline=' "$recorded" 2>/dev/null | cut -d= -f2- || true)
[[ "$started" == "\"$recorder\" emulator \"c:\\installed docs\\report\"" ]] ||
  fail "the installed KORVLINK.EXE started [$started]"
rm -rf "$docs" "$recorded" "$(unix_path "$appdata_win\\korvlink")"

# --- Uninstalled, with the registration that names it ------------------------------------------
reg_import "[${command_key/HKCU/HKEY_CURRENT_USER}]
@=\"$reg_exe \\\"%1\\\"\"
[${shell_key/HKCU/HKEY_CURRENT_USER}]
@=\"open\""
[[ "$(reg_value "$command_key" '(Default)')" == "$exe_win \"%1\"" ]] || fail "could not register the installed korvlink"
run_uninstaller
[[ ! -e "$menu" ]] || fail "the Start-menu entry is left"
[[ -z "$(reg_value "$uninstall_key" DisplayName)" ]] || fail "the installed programs' entry is left"
[[ -z "$(reg_value "$command_key" '(Default)')" ]] || fail "the registration naming the removed korvlink is left"
[[ -z "$(reg_value "$shell_key" '(Default)')" ]] || fail "the default verb of the removed registration is left"
[[ "$notices" == 'Call shell32.SHChangeNotify(08000000,00000000,00000000,00000000)' ]] ||
  fail "removing the registration told Explorer [$notices], not once that an association changed"

# --- Another program's registration stays -----------------------------------------------------
run_installer
other='"C:\Other Program\other.exe" "%1"'
reg_import "[${command_key/HKCU/HKEY_CURRENT_USER}]
@=\"\\\"C:\\\\Other Program\\\\other.exe\\\" \\\"%1\\\"\"
[${shell_key/HKCU/HKEY_CURRENT_USER}]
@=\"open\""
run_uninstaller
[[ "$(reg_value "$command_key" '(Default)')" == "$other" ]] || fail "another program's registration was removed"
[[ "$(reg_value "$shell_key" '(Default)')" == open ]] || fail "another program's default verb was removed"
[[ -z "$notices" ]] || fail "the uninstaller told Explorer [$notices] of a registration it kept"
"$wine" reg delete 'HKCU\Software\Classes\Unknown' /f </dev/null >/dev/null 2>&1 || true

# --- Installed again, into the folder the user chose the first time ------------------------------
chosen_win="$local_win\\KorvApps\\korvlink"
chosen=$(unix_path "$chosen_win")
run_installer "$chosen_win"
[[ "$(reg_value "$uninstall_key" InstallLocation)" == "$chosen_win" ]] || fail "the entry does not name $chosen_win"
# The space asked for: what the page counts of each file, in whole KB, with or without the
# uninstaller (which it writes, not unpacks).
kb() { echo $(( ($(stat -c %s "$1") + 1023) / 1024 )); }
least=0
for file in KORVLINK.EXE KORVLINK.HLP README.txt LICENSE.txt; do least=$(( least + $(kb "$chosen/$file") )); done
most=$(( least + $(kb "$chosen/Uninstall.exe") + 4 ))
"$wine" "$installer_driver" --page "$(tr / '\\' <<<"Z:$(realpath "$setup")")" "$chosen_win" "$least" "$most" </dev/null 2>&1 |
  tr -d '\r' || fail "the directory page is not as it should be"
run_installer "$chosen_win"
rm -f "$chosen/KORVLINK.HLP"
"$wine" "$setup" /S </dev/null >/dev/null 2>&1 || fail "the installer failed (exit $?)"
[[ -s "$chosen/KORVLINK.HLP" ]] || fail "installed again, korvlink did not go to $chosen_win"
[[ ! -e "$install" ]] || fail "installed again, korvlink went to $install_win, leaving the copy in $chosen_win"

# --- Uninstalled while the installed KORVLINK.EXE runs -------------------------------------------
"$wine" "$installer_driver" --uninstall-while-running "$chosen_win" </dev/null 2>&1 | tr -d '\r' ||
  fail "the uninstaller did not give up while KORVLINK.EXE ran"
for file in KORVLINK.EXE KORVLINK.HLP Uninstall.exe; do
  [[ -e "$chosen/$file" ]] || fail "the uninstaller that gave up removed $file"
done
[[ -e "$menu/korvlink setup.lnk" ]] || fail "the uninstaller that gave up removed the Start-menu entry"
[[ "$(reg_value "$uninstall_key" UninstallString)" == "\"$chosen_win\\Uninstall.exe\"" ]] ||
  fail "the uninstaller that gave up removed the installed programs' entry"
# With its pages, the uninstaller asks the user to close KORVLINK.EXE, then goes on. It ran in
# place, so its own file and the folder are left to remove.
"$wine" "$installer_driver" --close-when-asked "$chosen_win" </dev/null 2>&1 | tr -d '\r' ||
  fail "the uninstaller did not go on once KORVLINK.EXE was closed"
[[ ! -e "$chosen/KORVLINK.HLP" && ! -e "$menu" ]] || fail "the uninstaller left files: $(ls "$chosen" "$menu" 2>&1)"
[[ -z "$(reg_value "$uninstall_key" DisplayName)" ]] || fail "the installed programs' entry is left"
rm -rf "$chosen"

exit "$status"
