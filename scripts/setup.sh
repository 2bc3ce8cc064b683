#!/usr/bin/env bash
# Installs the Debian packages korvlink needs, and only those that are missing.
#   scripts/setup.sh            what building and running korvlink needs
#   scripts/setup.sh --windows  that, and MinGW-w64 and nsis, for the Windows download
#   scripts/setup.sh --tests    that, the Windows download's tools, and what every test needs
#   scripts/setup.sh --fuzz     that, clang and its fuzzer and sanitizer runtimes (scripts/fuzz.sh)
#   scripts/setup.sh --bench    that, and hyperfine, GNU time, Python, Xvfb and Xlib (bench/run.sh)
# Flags combine: scripts/setup.sh --tests --fuzz.
set -euo pipefail

packages=(g++ make cmake pkg-config libgtk-3-dev)
# The Debian package (cpack): dpkg-shlibdeps finds its dependencies.
packages+=(dpkg-dev)
# The Windows download: KORVLINK.EXE cross-built with MinGW-w64, and its installer.
windows=(mingw-w64 nsis)
for flag in "$@"; do
  case "$flag" in
    --windows) packages+=("${windows[@]}") ;;
    --tests)
      packages+=(libgtest-dev "${windows[@]}")
      # The desktop registration's end-to-end tests: real openers and the tools they rely on.
      packages+=(libglib2.0-bin xdg-utils desktop-file-utils shared-mime-info file)
      # A saved file keeps its access list: setfacl gives the test's file one, getfacl reads it.
      packages+=(acl)
      # KORVLINK.EXE run under Wine on an Xvfb display, its dialogs in the fonts Windows draws
      # them with (fonts-wine).
      packages+=(wine wine64 fonts-wine xvfb xdotool)
      # The 32-bit KORVLINK.EXE and the installer (a 32-bit program) run in the same Wine with
      # Debian's wine32, of the i386 architecture.
      packages+=(wine32:i386)
      # The package judged by Debian's and the software centres' tools, its manual page by both
      # formatters.
      packages+=(lintian appstream mandoc man-db)
      # The GTK dialogs are tested on a private X server, with real key presses and a known font,
      # bare and under a window manager (openbox), and read as a screen reader reads them: a
      # private session bus (dbus-daemon) starts the accessibility bus (at-spi2-core), which the
      # test reads with libatspi. procps: ps, for what the display's processes are doing.
      packages+=(fonts-dejavu-core openbox dbus-daemon at-spi2-core libatspi2.0-dev procps)
      ;;
    --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    --bench)
      packages+=(hyperfine time python3)
      # The time until the setup dialog is mapped: a private X server, a program that watches it,
      # and a known font.
      packages+=(xvfb libx11-dev fonts-dejavu-core)
      ;;
    *) echo "setup.sh: unknown flag $flag" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# A package of another architecture needs that architecture added first, once.
for package in "${missing[@]}"; do
  if [[ "$package" == *:* ]] && ! dpkg --print-foreign-architectures | grep -qx "${package##*:}"; then
    "${sudo[@]}" dpkg --add-architecture "${package##*:}"
  fi
done
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
