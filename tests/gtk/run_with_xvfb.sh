#!/usr/bin/env bash
# Runs a GUI test with an X display: the one in DISPLAY when there is one, else a private Xvfb
# (tests/support/xvfb.sh), stopped when the test ends. The test gets a home of its own, so GTK
# reads no user settings and leaves no files behind.
#
# The environment chooses the desktop around the private display (CTest sets it per test):
#   KORVLINK_TEST_WM=openbox        a window manager, as on a user's desktop; unset: none
#   KORVLINK_TEST_ACCESSIBILITY=1   a private session bus, on which GTK starts the accessibility
#                                   bus that screen readers use; unset: no accessibility bus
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

export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

if [[ -z "${DISPLAY:-}" ]]; then
  xvfb_start "$home"
  case "${KORVLINK_TEST_WM:-}" in
    "") ;;
    openbox) xvfb_window_manager "$home" ;;
    *) echo "run_with_xvfb.sh: unknown window manager $KORVLINK_TEST_WM" >&2; exit 2 ;;
  esac
fi

# X11 even on a Wayland desktop (xdotool needs it), the default theme, no settings daemon.
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11 GTK_THEME=Adwaita GSETTINGS_BACKEND=memory
if [[ -n "${KORVLINK_TEST_ACCESSIBILITY:-}" ]]; then
  xvfb_session_bus "$home"
else
  export NO_AT_BRIDGE=1
fi
# GTK keeps its caches until the process ends, which LeakSanitizer would report as leaks: those
# libraries are left out, our own code is still checked.
export LSAN_OPTIONS="suppressions=$here/lsan_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$@"
