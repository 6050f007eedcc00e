#!/usr/bin/env bash
# keldhost.exe's windows under Wine on a private Xvfb: the about box opens at
# 500x286 and Esc closes it; at start-up without a newer version the splash shows
# and closes itself.
#   keldhost-windows.sh WINE_RUN PREFIX KELDHOST_EXE
set -euo pipefail
wine_run=$1 prefix=$2 keldhost=$3
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 77; }

scratch=$(mktemp -d)
mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/displayfd" </dev/null >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
read -r -t 20 display <"$scratch/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export KELD_WINE_DISPLAY=":$display"
# The windows are their own: no window manager to wait for.
if [[ ! -e "$prefix/.keld-unmanaged" ]]; then
  "$wine_run" --prefix "$prefix" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  touch "$prefix/.keld-unmanaged"
fi
# A private tree, and a site that refuses at once (nothing listens on port 9).
mkdir -p "$scratch/appdata" "$scratch/common" "$scratch/documents"
export KELD_COMMON_APPDATA="Z:$scratch/appdata" KELD_COMMON_FILES="Z:$scratch/common" \
  KELD_DOCUMENTS="Z:$scratch/documents" KELD_WEB_BASE_URL=http://127.0.0.1:9

fail() { echo "keldhost windows: $*" >&2; exit 1; }
# Waits up to 30 s for a visible window named $1; its id.
window_named() {
  DISPLAY=":$display" timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
# Waits up to $2 s for process $1 to end; its exit status, or fails.
ended_within() {
  for _ in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  kill "$1" 2>/dev/null || true
  fail "still running after $2 s"
}

"$wine_run" --prefix "$prefix" "$keldhost" about &
host=$!
about=$(window_named "About Keld Test Bench") || fail "no about box"
geometry=$(DISPLAY=":$display" xdotool getwindowgeometry "$about" | sed -n 's/^ *Geometry: //p')
[[ "$geometry" == 500x286 ]] || fail "about box is $geometry, not 500x286"
# No window manager: the box has the keyboard focus of the screen.
DISPLAY=":$display" xdotool key Escape
ended_within "$host" 10 || fail "about exited $?"

"$wine_run" --prefix "$prefix" "$keldhost" startup &
host=$!
splash=$(window_named "Keld Test Bench") || fail "no splash"
geometry=$(DISPLAY=":$display" xdotool getwindowgeometry "$splash" | sed -n 's/^ *Geometry: //p')
[[ "$geometry" == 500x286 ]] || fail "splash is $geometry, not 500x286"
# Nothing pressed: it closes itself after its 5 seconds.
ended_within "$host" 20 || fail "startup exited $?"
echo "keldhost windows: about and startup"
