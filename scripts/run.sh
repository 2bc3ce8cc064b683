#!/usr/bin/env bash
# Sets up, builds and runs korvlink; arguments go to korvlink (none opens the setup dialog).
# It builds korvlink alone, into build-default/, apart from the test build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default >/dev/null
exec build-default/bin/korvlink "$@"
