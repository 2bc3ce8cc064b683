#!/usr/bin/env bash
# Prints the table of the README's "What Install changes, and how to undo it": what GIO and
# `file` (through xdg-mime) take each document for, and what starts when a new user opens it with
# `gio open`, `xdg-open` (under no desktop it knows, so it asks `file`) and pcmanfm (the file
# selected in its window and opened with Return, as a double-click opens it), after Install in
# the setup dialog. Stand-ins record what they were started on: the emulator and the viewer
# (korvlink's commands), and a text editor, an image viewer and a hex editor as the desktop's
# defaults. Measured by hand, not a test (pcmanfm's window takes seconds per file):
#   KORVLINK_TEST_WM=openbox tests/gtk/run_with_xvfb.sh tests/e2e/openers_table.sh \
#     build/bin/korvlink build/tests/e2e/korvlink_recorder
set -uo pipefail
korvlink=$(realpath "$1")
recorder=$(realpath "$2")
export XDG_DATA_DIRS="$HOME/system:/usr/share" GIO_USE_VFS=local
mkdir -p "$HOME/system/applications" "$XDG_CONFIG_HOME/korvlink" "$XDG_DATA_HOME"
entry() { printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %s %%f\nMimeType=%s\n' "$1" "$recorder" "$1" "$2" >"$HOME/system/applications/$1.desktop"; }
entry text-editor 'text/plain;'
entry image-viewer 'image/vnd.microsoft.icon;'
entry hex-editor 'application/octet-stream;'
printf '[Default Applications]\ntext/plain=text-editor.desktop;\nimage/vnd.microsoft.icon=image-viewer.desktop;\napplication/octet-stream=hex-editor.desktop;\n' >"$XDG_CONFIG_HOME/mimeapps.list"
printf '[Setup]\nKorvo path="%s" emulator\nViewer path="%s" viewer\n' "$recorder" "$recorder" >"$XDG_CONFIG_HOME/korvlink/korvlink.INI"
update-desktop-database "$HOME/system/applications"

fork() { # fork SIZE: a resource fork as the emulator writes one: header, data, map
  python3 - "$1" <<'PY'
import sys, struct
size=int(sys.argv[1]); data=size-256-30; m=256+data
hdr=struct.pack('>4I',256,m,data,30)
b=bytearray(size); b[0:16]=hdr; b[m:m+16]=hdr
b[m+24:m+26]=struct.pack('>H',28); b[m+26:m+28]=struct.pack('>H',30); b[m+28:m+30]=struct.pack('>H',0xffff)
sys.stdout.buffer.write(bytes(b))
PY
}
for o in gio xdg pcman; do
  d="$HOME/$o"; mkdir -p "$d"
  fork 600 >"$d/%report"; printf '\x00\x01binary' >"$d/report"
  fork 70000 >"$d/%bigfork"; printf '\x00\x01binary' >"$d/bigfork"
  fork 600 >"$d/%letter"; printf 'Dear Sir,\rthis is a Mac text.\r' >"$d/letter"
  fork 600 >"$d/%empty"; : >"$d/empty"
  fork 600 >"$d/%report.txt"; printf '\x00\x01binary' >"$d/report.txt"
done
# Install in the setup dialog, then OK (the focus is back on Install after its notice).
"$korvlink" &
setup=$!
w=$(timeout 10 xdotool search --sync --onlyvisible --name '^Korvo Explorer extension$' | head -n1)
xdotool windowfocus --sync "$w"
xdotool key Tab Tab Tab Tab Tab space
timeout 10 xdotool search --sync --onlyvisible --name '^korvlink$' >/dev/null; xdotool key Return
sleep 0.5; xdotool key shift+Tab shift+Tab space
wait $setup

started() { # what the recorder got, in one line
  local rec="$HOME/rec"
  for _ in $(seq 60); do [[ -s "$rec" ]] && break; sleep 0.05; done
  if [[ -s "$rec" ]]; then tr '\0' ' ' <"$rec" | sed "s|$HOME/[a-z]*/||g; s| marker=.*||; s|marker=.*||"; else echo "nothing"; fi
}
pcman_open() { # opens $1 in a pcmanfm window by keyboard: type-ahead selects it, Return opens it as a double-click does
  local name=$1
  pcmanfm --new-win "$HOME/pcman" >/dev/null 2>&1 &
  local pm=$!
  local w; w=$(timeout 10 xdotool search --sync --onlyvisible --class pcmanfm | head -n1)
  xdotool windowfocus --sync "$w"; sleep 0.5
  xdotool type --delay 20 "$name"; sleep 0.3; xdotool key Return
  sleep 1.5
  kill $pm 2>/dev/null; wait $pm 2>/dev/null
}
printf '| File | GIO type | xdg-mime type | gio open | xdg-open | pcmanfm |\n|---|---|---|---|---|---|\n'
for f in %report report %bigfork %letter letter %empty empty %report.txt; do
  type=$(gio info -a standard::content-type "$HOME/gio/$f" | sed -n 's/.*standard::content-type: //p')
  xtype=$(xdg-mime query filetype "$HOME/xdg/$f" 2>/dev/null)
  row="| \`$f\` | $type | $xtype |"
  for opener in gio xdg pcman; do
    rm -f "$HOME/rec"
    case $opener in
      gio) RECORDER_OUT="$HOME/rec" gio open "$HOME/gio/$f" >/dev/null 2>&1 ;;
      xdg) RECORDER_OUT="$HOME/rec" xdg-open "$HOME/xdg/$f" >/dev/null 2>&1 ;;
      pcman) export RECORDER_OUT="$HOME/rec"; pcman_open "$f"; unset RECORDER_OUT ;;
    esac
    row+=" $(started) |"
    sleep 0.3
  done
  echo "$row"
done
