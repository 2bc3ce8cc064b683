#!/usr/bin/env bash
# The Windows download as a user gets it: the zip unpacked into a fresh folder, its files there,
# its executables stripped, and each executable from it run under Wine through the launcher's
# whole driver of its bitness (the 32-bit one where it is built and 32-bit Wine is installed).
#   windows_download_test.sh ZIP OBJDUMP SESSION_SCRIPT SESSION_STATE DRIVER64 RECORDER64_W
#                            [DRIVER32 RECORDER32_W]
set -euo pipefail
zip=$1 objdump=$2 session=$3 state=$4 driver64=$5 recorder64=$6 driver32=${7:-} recorder32=${8:-}
work=$(mktemp -d /tmp/korvlink-zip-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "windows_download_test: $*" >&2; exit 1; }

(cd "$work" && cmake -E tar xf "$zip")
folder=$(ls -d "$work"/korvlink-*)
for file in README.txt LICENSE.txt x64/KORVLINK.EXE x64/KORVLINK.HLP; do
  [[ -s "$folder/$file" ]] || fail "the zip has no $file"
done
# Texts for Windows' own editors: every line ends in CR LF.
for text in README.txt LICENSE.txt; do
  if grep -q $'[^\r]$' "$folder/$text"; then fail "$text has a line that does not end in CR LF"; fi
done
if [[ -e "$folder/x86/KORVLINK.EXE" && ! -s "$folder/x86/KORVLINK.HLP" ]]; then
  fail "x86/KORVLINK.EXE has no help file beside it"
fi
for exe in "$folder"/x*/KORVLINK.EXE; do
  if "$objdump" -h "$exe" | grep -q '\.debug'; then fail "${exe#"$folder"/} carries debugging information"; fi
  if "$objdump" -t "$exe" | grep -q '^\['; then fail "${exe#"$folder"/} carries symbols"; fi
done

winpath() { echo "Z:$(tr / '\\' <<<"$1")"; }
bash "$session" run "$state" "$driver64" "$(winpath "$folder/x64/KORVLINK.EXE")" "$recorder64"
if [[ -n "$driver32" ]]; then
  bash "$session" run "$state" "$driver32" "$(winpath "$folder/x86/KORVLINK.EXE")" "$recorder32"
fi
