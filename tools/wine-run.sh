#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a prefix of its own, made on first use.
# Serves as CMAKE_CROSSCOMPILING_EMULATOR, so CTest runs the cross-built tests with it.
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
set -euo pipefail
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

wine64="${KELD_WINE64:-/usr/lib/wine/wine64}"
[[ -x "$wine64" ]] || wine64="$(command -v wine64 || true)"
if [[ -z "$wine64" || ! -x "$wine64" ]]; then
  echo "$0: wine64 not found (install the wine and wine64 packages)" >&2
  exit 2
fi

wineserver="$(dirname "$wine64")/wineserver"
[[ -x "$wineserver" ]] || wineserver="$(command -v wineserver)"

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINELOADER="$wine64"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: their install dialogs would wait for a click. No menu builder:
# it writes desktop entries into $HOME.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
unset WAYLAND_DISPLAY
if [[ -n "${KELD_WINE_DISPLAY:-}" ]]; then
  export DISPLAY="$KELD_WINE_DISPLAY"
else
  unset DISPLAY
fi

# Several tests may start at once (ctest -j): one of them makes the prefix and starts
# the server, the others wait for it. A prefix counts as made once the stamp exists.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
stamp="$prefix/.keld-prefix-ready"
if [[ ! -e "$stamp" ]]; then
  # A first boot now and then fails to load kernel32.dll (c0000135) on a busy
  # machine; the prefix is made from nothing, so a second try loses nothing.
  : >"$prefix.log"
  for attempt in 1 2; do
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # wineboot returns before its children finish; wait until the server is idle.
    if { "$wine64" wineboot.exe --init && "$wineserver" -w; } >>"$prefix.log" 2>&1 9>&-; then
      break
    fi
    "$wineserver" -k >/dev/null 2>&1 9>&- || true
    if [[ $attempt == 2 ]]; then
      echo "$0: could not make the Wine prefix $prefix (see $prefix.log)" >&2
      exit 2
    fi
  done
  # Wine links the user's Documents, Desktop... to folders of $HOME; cut those
  # links so nothing a program writes there leaves the prefix.
  find "$prefix/drive_c/users" -mindepth 2 -maxdepth 2 -type l -print0 |
    while IFS= read -r -d '' link; do rm -f "$link" && mkdir -p "$link"; done
  touch "$stamp"
fi
# The first program of a server session starts the server and Wine's services, which
# outlive it and would keep its output open (CTest waits for that). Start them here,
# away from our output and our lock, and keep the server a while so the next test
# finds it. A server found alive may be counting down its idle time: one that ends
# between this check and the program's start takes the program with it before it
# prints a word. Now that the window suites keep a run in other prefixes for
# minutes, the server waits a quarter of an hour, longer than any run;
# run-tests.sh ends the servers when it is done.
if ! "$wineserver" -k0 2>/dev/null; then
  "$wineserver" -p900 </dev/null >/dev/null 2>&1 9>&- || true
  "$wine64" wineboot.exe </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-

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
