#!/usr/bin/env bash
# Runs a Windows program under Wine (tools/wine-run.sh) with a private Xvfb as its
# display, so that programs that open windows have a screen of their own.
# Usage: tools/wine-xvfb-run.sh PREFIX PROGRAM.exe [ARGS...]
#   PREFIX   the Wine prefix; give the programs with windows one of their own, as
#            Wine keeps the display it chose for the rest of a server session.
# The exit status is the program's.
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 PREFIX PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
prefix="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
command -v Xvfb >/dev/null || { echo "$0: Xvfb not found (install xvfb)" >&2; exit 2; }

# Xvfb picks a free display number itself and writes it to the descriptor.
scratch="$(mktemp -d)"
fifo="$scratch/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
display=""
read -r -t 20 display <"$fifo" || true
if [[ -z "$display" ]]; then
  echo "$0: Xvfb did not start" >&2
  exit 2
fi
export KELD_WINE_DISPLAY=":$display"

"$here/wine-prefix.sh" unmanaged "$prefix"

status=0
"$here/wine-run.sh" --prefix "$prefix" "$@" || status=$?
exit "$status"
