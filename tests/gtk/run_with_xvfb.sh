#!/usr/bin/env bash
# Runs a GUI test with an X display: the one in DISPLAY when there is one, else a private Xvfb
# (tests/support/xvfb.sh), stopped when the test ends. The test gets a home of its own, so GTK reads no user settings and leaves
# no files behind.
set -euo pipefail

# Listing the tests needs no display.
for argument in "$@"; do
  [[ "$argument" == --gtest_list_tests ]] && exec "$@"
done

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/xvfb.sh
source "$here/../support/xvfb.sh"

home=$(mktemp -d /tmp/korvlink-gui-XXXXXX)
cleanup() {
  xvfb_stop "$home"
  rm -rf "$home"
}
trap cleanup EXIT

[[ -n "${DISPLAY:-}" ]] || xvfb_start "$home"

# X11 even on a Wayland desktop (xdotool needs it), the default theme, no accessibility bus, no
# settings daemon.
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
# GTK keeps its caches until the process ends, which LeakSanitizer would report as leaks: those
# libraries are left out, our own code is still checked.
export LSAN_OPTIONS="suppressions=$here/lsan_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
"$@"
