#!/usr/bin/env bash
# Installs what is missing, builds out of tree and runs every test.
# Usage: ./run-tests.sh [default|asan]   (a CMake preset; default: default)
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
tools/install-deps.sh test
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
