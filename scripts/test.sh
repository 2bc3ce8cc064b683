#!/usr/bin/env bash
# Sets up, builds and runs every test, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh tests
ctest --preset tests --parallel "$(nproc)"
