#!/usr/bin/env bash
# Builds korvlink and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
cmake --preset asan "$@" >/dev/null
cmake --build --preset asan --parallel "$(nproc)"
# The preset's ASAN_OPTIONS and UBSAN_OPTIONS make leaks count too, and stop at the first
# report. The end-to-end tests start korvlink in a clean environment, where a report still
# fails the test: it exits 1 and writes to standard error, which the tests compare.
ctest --preset asan --parallel "$(nproc)"
