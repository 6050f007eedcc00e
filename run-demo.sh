#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demo host as a family
# application does. Arguments go to keldhost (default: its identity, then the
# start-up: the once-a-day upgrade check and the new-version window or the splash).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
cmake --preset demo >/dev/null
cmake --build --preset demo --target keldhost >/dev/null || cmake --build --preset demo --target keldhost
keldhost=build-demo/tools/keldhost/keldhost

# Without a display the windows are drawn off screen; keep their first frames.
if [[ -z "${DISPLAY:-}" && -z "${KELD_SNAPSHOT_DIR:-}" ]]; then
  export KELD_SNAPSHOT_DIR="$PWD/build-demo/snapshots"
  rm -rf "$KELD_SNAPSHOT_DIR" && mkdir -p "$KELD_SNAPSHOT_DIR"
fi
show_snapshots() {
  if [[ -n "${KELD_SNAPSHOT_DIR:-}" && -z "${DISPLAY:-}" ]] && compgen -G "$KELD_SNAPSHOT_DIR/*.png" >/dev/null; then
    echo
    echo "No display: what the windows showed is in $KELD_SNAPSHOT_DIR"
    echo "(4013-*.png the splash or about box, 1223-*.png the new-version window):"
    ls "$KELD_SNAPSHOT_DIR"
  fi
}

if [[ $# -gt 0 ]]; then
  status=0
  "$keldhost" "$@" || status=$?
  show_snapshots
  exit "$status"
fi

"$keldhost" info
echo
echo "Start-up (upgrade check, then the new-version window or the splash):"
"$keldhost" startup
"$keldhost" policy
show_snapshots
