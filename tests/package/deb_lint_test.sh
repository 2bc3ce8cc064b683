#!/usr/bin/env bash
# The Debian package as Debian and the software centres judge it, checked with their own tools:
# lintian on the .deb, appstreamcli on what it installs, and mandoc and man on its manual page.
#   deb_lint_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d /tmp/korvlink-deb-lint-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_lint_test: $*" >&2; exit 1; }
for tool in lintian appstreamcli mandoc man; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh --tests installs it)"
done

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/staging" >/dev/null)
deb=$(ls "$work"/packages/*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"

# No error, warning or information tag: an information tag that must stay is explained where the
# build sets what it is about. Pedantic tags are shown, not failed on.
lintian --fail-on error,warning,info --display-level ">=pedantic" "$deb" 2> >(grep -v "running with root privileges" >&2) \
  || fail "lintian finds fault with the package"

# The metadata is valid and tied to the menu entry it names (validate-tree finds both). The one
# note left: the validator cannot tell the id's domain from a non-domain (see the metainfo file).
appstreamcli validate-tree --no-net --strict --pedantic --override=cid-maybe-not-rdns=pedantic "$root" \
  || fail "appstreamcli finds fault with the metadata"

# The manual page: clean for both formatters, and what `man korvlink` shows once installed.
page="$root/usr/share/man/man1/korvlink.1.gz"
[[ -f "$page" ]] || fail "no manual page"
mandoc -T lint -W warning "$page" || fail "mandoc finds fault with the manual page"
export LC_ALL=C.UTF-8 MANPATH="$root/usr/share/man" MANWIDTH=80
warnings=$(man --warnings korvlink 2>&1 >/dev/null) || fail "man cannot show the manual page"
[[ -z "$warnings" ]] || fail "man warns about the manual page: $warnings"
man korvlink 2>/dev/null | grep -q "korvlink .* open Korvo emulator documents" \
  || fail "man korvlink does not show korvlink's manual page"
# The window menu's keys, F10 first: it opens the menu under every window manager, where Alt+Space
# often opens the window manager's own.
shown=$(mandoc -T ascii "$page" | sed -e 's/.\x08//g' | tr -s ' \n' '  ')
[[ "$shown" == *"The window menu (F10, "* ]] \
  || fail "the manual page does not name F10 where it tells how the window menu opens"

# The copyright file carries LICENSE's terms, word for word.
terms=$(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
  "$root/usr/share/doc/korvlink/copyright" | sed -e 's/^ //' -e 's/^\.$//')
[[ "$terms" == "$(sed -n '/^Permission/,$p' "$source/LICENSE")" ]] \
  || fail "the copyright file's licence differs from LICENSE"
echo "deb_lint_test: ok"
