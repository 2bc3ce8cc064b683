#!/usr/bin/env bash
# Configures and builds one of the builds in CMakePresets.json (`cmake --list-presets` lists
# them), each in a folder of its own:
#   scripts/build.sh                    korvlink and its tests into build/ (the preset `tests`)
#   scripts/build.sh default            korvlink alone into build-default/
#   scripts/build.sh PRESET -DNAME=...  with more cache settings
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-tests}
shift || true
cmake --preset "$preset" "$@"
cmake --build --preset "$preset" --parallel "$(nproc)"
