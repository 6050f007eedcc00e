#!/usr/bin/env bash
# Installs what is missing, builds out of tree and runs every test.
# Usage: ./run-tests.sh [default|asan|windows]   (a CMake preset; default: default)
#   windows: the cross build, its suites run under Wine in a prefix made afresh for
#   the run (build-windows/wineprefix; tools/wine-prefix.sh makes it on first use),
#   with the Linux build's profile helper and library built first for the tests that
#   compare the two builds.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
if [[ "$preset" == windows ]]; then
  # Every prefix of the last run, the second user's too, stopped and made afresh.
  tools/wine-prefix.sh remove-all build-windows
  # And this run's servers once it is over: they stay up a quarter of an hour.
  trap 'tools/wine-prefix.sh stop-all build-windows' EXIT
  tools/install-deps.sh windows
  # The settings interchange test reads and writes with the Linux build's helper too,
  # the DLL's exports are held against the Linux library's, and the SDK's headers
  # against the Linux install's.
  tools/install-deps.sh test
  cmake --preset default >/dev/null
  linux_targets=(keld_profile_writer keld_link_swapper OstrelKeld keldhost)
  # The install has the accessibility plugin where ATK's development files are.
  if cmake --build --preset default --target help | grep -qx 'OstrelKeldAtk: phony'; then
    linux_targets+=(OstrelKeldAtk)
  fi
  cmake --build --preset default --target "${linux_targets[@]}"
else
  tools/install-deps.sh test
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
