#!/usr/bin/env bash
# Draws the library's three windows without a display and keeps them as the
# pictures of the README: docs/about-box.png, docs/splash.png,
# docs/new-version.png at 96 dpi and docs/about-box-144dpi.png on a 144-dpi screen.
# With --wine, the same three windows of keldhost.exe under Wine on a private Xvfb,
# taken by its on-screen test: docs/wine-about-box.png, docs/wine-splash.png,
# docs/wine-new-version.png, and docs/wine-about-box-144dpi.png on a 144-dpi
# desktop (kept as Wine shows it, whether or not it passes the test there).
# Usage: tools/make-screenshots.sh [BUILD_DIR]   (default: build-demo, built here)
#        tools/make-screenshots.sh --wine [BUILD_DIR]   (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --wine ]]; then
  build=${2:-build-windows}
  [[ -n "${2:-}" ]] || { cmake --preset windows >/dev/null && cmake --build --preset windows --target keldhost keld_dialog_metrics >/dev/null; }
  KELD_WINE_SHOTS="$PWD/docs" tests/windows/system/keldhost-windows.sh "$PWD/tools/wine-run.sh" \
    "$PWD/$build/wineprefix-shots" "$PWD/$build/keldhost.exe" "$PWD/$build/keld_dialog_metrics.exe" "$PWD/docs" >/dev/null
  shots=$(mktemp -d)
  KELD_WINE_SHOTS="$shots" tests/windows/system/keldhost-windows.sh "$PWD/tools/wine-run.sh" \
    "$PWD/$build/wineprefix-shots-144dpi" "$PWD/$build/keldhost.exe" "$PWD/$build/keld_dialog_metrics.exe" \
    "$PWD/docs" 144 >/dev/null 2>&1 || true
  cp "$shots/wine-about-box-144dpi.png" docs/
  rm -rf "$shots"
  printf 'docs/wine-%s.png\n' about-box splash new-version about-box-144dpi
  exit 0
fi
build=${1:-}
if [[ -z "$build" ]]; then
  cmake --preset demo >/dev/null
  cmake --build --preset demo --target keldhost >/dev/null
  build=build-demo
fi
keldhost="$PWD/$build/tools/keldhost/keldhost"
docs="$PWD/docs"

work=$(mktemp -d)
server=""
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private folder tree, no display, and a site that publishes version 9.0.0.0.
export KELD_COMMON_APPDATA="$work/appdata" KELD_COMMON_FILES="$work/files" KELD_DOCUMENTS="$work/docs"
export HOME="$work/home" KELD_SITE_POLICY="$work/policy.ini" no_proxy=127.0.0.1
mkdir -p "$KELD_COMMON_APPDATA" "$KELD_COMMON_FILES" "$KELD_DOCUMENTS" "$HOME" "$work/site/SW" "$work/shots"
unset DISPLAY
printf '9.0.0.0\r\n' >"$work/site/SW/KELD TEST BENCH.txt"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
  curl -fs "http://127.0.0.1:$port/SW/KELD%20TEST%20BENCH.txt" >/dev/null && break
  sleep 0.1
done

# One run of keldhost; its first frame becomes docs/NAME.png.
shoot() {
  local name=$1 dpi=$2
  shift 2
  rm -f "$work/shots"/*
  KELD_SNAPSHOT_DIR="$work/shots" KELD_HEADLESS_DPI=$dpi KELD_WEB_BASE_URL="http://127.0.0.1:$port" \
    "$keldhost" "$@" >/dev/null
  local frame
  frame=$(ls "$work/shots"/*.png | head -n 1)
  cp "$frame" "$docs/$name.png"
  echo "docs/$name.png"
}

mkdir -p "$docs"
"$keldhost" set "Check For Upgrade" YES >/dev/null
shoot new-version 96 startup      # the first start-up of the day finds 9.0.0.0
shoot splash 96 startup           # checked today: the splash
shoot about-box 96 about
shoot about-box-144dpi 144 about
