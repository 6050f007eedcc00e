#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a prefix of its own, made on first use
# (tools/wine-prefix.sh). Serves as CMAKE_CROSSCOMPILING_EMULATOR, so CTest runs the
# cross-built tests with it.
#
# Usage: tools/wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]
#   --prefix DIR     the Wine prefix (default: $KELD_WINEPREFIX, else ./wineprefix)
# Environment:
#   KELD_WINE_DISPLAY   X display for programs that open windows (e.g. a private Xvfb:
#                       Xvfb :57 -screen 0 1024x768x24 -nolisten tcp &
#                       KELD_WINE_DISPLAY=:57 ctest ...). Without it no display is
#                       passed on, so console programs never depend on the desktop.
#                       Give it to the whole run: once a program of a server session
#                       has tried to open a window without a display, no later one of
#                       that session gets a display either.
#   WINEDEBUG           passed on when set; Wine's own chatter is off otherwise.
# The exit status is the program's.
set -Eeuo pipefail
# CTest shows a wrapper that stops on a failed step as a test without a word.
trap 'echo "$0: line $LINENO: exit status $? (prefix ${prefix:-unset})" >&2' ERR

prefix="${KELD_WINEPREFIX:-$PWD/wineprefix}"
if [[ "${1:-}" == --prefix ]]; then
  prefix="$2"
  shift 2
fi
if [[ $# -lt 1 ]]; then
  echo "usage: $0 [--prefix DIR] PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
# Wine takes only an absolute prefix; a relative --prefix is meant from here.
prefix=$(realpath -m "$prefix")

# shellcheck source=tools/wine-prefix.sh
source "$(dirname "$0")/wine-prefix.sh"
if ! wine_prefix_find_wine; then
  echo "$0: wine64 not found (install the wine and wine64 packages)" >&2
  exit 2
fi
wine_prefix_environment "$prefix"
wine_prefix_make "$prefix"

# Now and then, on a busy machine, wine64 ends at once with a failure and without
# a word (Wine's messages are off) - sooner than Wine can load any program. Such
# a start is made once more, and written down beside the prefix; a program that
# really ran is never run twice. The program gets our stdin and our signals.
exec 3<&0
for attempt in 1 2; do
  started=$(date +%s%N)
  "$wine64" "$@" <&3 3<&- &
  child=$!
  trap 'kill -TERM "$child" 2>/dev/null || true' TERM INT HUP
  status=0
  wait "$child" || status=$?
  while kill -0 "$child" 2>/dev/null; do
    status=0
    wait "$child" || status=$?
  done
  trap - TERM INT HUP
  ran_ms=$((($(date +%s%N) - started) / 1000000))
  ((status != 0 && ran_ms < 30 && attempt == 1)) || exit "$status"
  echo "$(date -u +%FT%TZ) $1: status $status after $ran_ms ms, started once more" >>"$prefix.launches.log"
done
