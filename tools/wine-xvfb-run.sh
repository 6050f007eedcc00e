#!/usr/bin/env bash
# Runs a command (tools/wine-run.sh ...) with a private Xvfb as Wine's display, so
# that Windows programs that open windows have a screen of their own.
# Usage: tools/wine-xvfb-run.sh COMMAND [ARGS...]
# The exit status is the command's.
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "$0: Xvfb not found (install xvfb)" >&2; exit 2; }

# Xvfb picks a free display number itself and writes it to the descriptor.
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$fifo"' EXIT
display=""
read -r -t 20 display <"$fifo" || true
if [[ -z "$display" ]]; then
  echo "$0: Xvfb did not start" >&2
  exit 2
fi
export KELD_WINE_DISPLAY=":$display"
status=0
"$@" || status=$?
exit "$status"
