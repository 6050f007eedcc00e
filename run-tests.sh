#!/usr/bin/env bash
# Installs what is missing, builds out of tree and runs every test.
# Usage: ./run-tests.sh [default|asan|windows]   (a CMake preset; default: default)
#   windows: the cross build, its suites run under Wine in a prefix made afresh for
#   the run (build-windows/wineprefix; tools/wine-run.sh makes it on first use),
#   with the Linux build's profile helper and library built first for the tests that
#   compare the two builds.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
if [[ "$preset" == windows ]]; then
  # The last run's servers first: they would still be writing into the prefixes.
  # Every prefix of the last run, the second user's too (anything else is skipped).
  stop_servers() { tools/wine-stop.sh build-windows/wineprefix* build-windows/as-user-65534/wineprefix*; }
  stop_servers
  # And this run's, once it is over: their servers stay up a quarter of an hour.
  trap stop_servers EXIT
  # The real-window suite's prefix of its own is made afresh as well.
  rm -rf build-windows/wineprefix-display build-windows/wineprefix-display.lock build-windows/wineprefix-display.log
  # And the ui suites' (they set its screen resolution).
  rm -rf build-windows/wineprefix-ui build-windows/wineprefix-ui.lock build-windows/wineprefix-ui.log
  # And the owned about box's.
  rm -rf build-windows/wineprefix-owned build-windows/wineprefix-owned.lock build-windows/wineprefix-owned.log
  # So is keldhost.exe's on-screen test's.
  rm -rf build-windows/wineprefix-keldhost build-windows/wineprefix-keldhost.lock build-windows/wineprefix-keldhost.log
  tools/install-deps.sh windows
  rm -rf build-windows/wineprefix build-windows/wineprefix.lock build-windows/wineprefix.log
  # The second user's folder and prefix (tools/run-as-user.sh), afresh too.
  rm -rf build-windows/as-user-65534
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
