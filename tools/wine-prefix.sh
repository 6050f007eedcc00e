#!/usr/bin/env bash
# The one place that knows the Wine prefixes of the Windows suites: how one is made
# on first use, kept warm, ended and removed, and where a run keeps them.
#
# Usage: tools/wine-prefix.sh make PREFIX...        made on first use, its server started
#        tools/wine-prefix.sh unmanaged PREFIX...   made, its windows left to no window manager
#        tools/wine-prefix.sh stop PREFIX...        its server and programs ended (waits for them)
#        tools/wine-prefix.sh remove PREFIX...      stopped, then removed with its lock and log
#        tools/wine-prefix.sh stop-all BUILD_DIR    every prefix of a run, the second user's too
#        tools/wine-prefix.sh remove-all BUILD_DIR  the same, stopped and removed
# A prefix that does not exist is skipped by stop and remove. Sourced (tools/wine-run.sh),
# it defines the functions below and does nothing else.
# Environment: KELD_WINE64 (default /usr/lib/wine/wine64), KELD_WINE_DISPLAY (see
# tools/wine-run.sh).

# Sets wine64 and wineserver; fails when Wine is not installed.
wine_prefix_find_wine() {
  wine64="${KELD_WINE64:-/usr/lib/wine/wine64}"
  [[ -x "$wine64" ]] || wine64="$(command -v wine64 || true)"
  [[ -n "$wine64" && -x "$wine64" ]] || return 1
  wineserver="$(dirname "$wine64")/wineserver"
  [[ -x "$wineserver" ]] || wineserver="$(command -v wineserver || true)"
  [[ -n "$wineserver" ]]
}

# Wine's environment for the programs of PREFIX (absolute), after wine_prefix_find_wine.
wine_prefix_environment() {
  export WINEPREFIX="$1"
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
}

# Makes PREFIX on first use and starts its server, in Wine's environment for it.
wine_prefix_make() {
  local prefix=$1 stamp="$1/.keld-prefix-ready" attempt
  # Several tests may start at once (ctest -j): one of them makes the prefix and starts
  # the server, the others wait for it. A prefix counts as made once the stamp exists.
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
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
  # minutes, the server waits a quarter of an hour, longer than any run; run-tests.sh
  # ends the servers when it is done (stop-all).
  if ! "$wineserver" -k0 2>/dev/null; then
    "$wineserver" -p900 </dev/null >/dev/null 2>&1 9>&- || true
    "$wine64" wineboot.exe </dev/null >/dev/null 2>&1 9>&- || true
  fi
  exec 9>&-
}

# Ends the Wine server of PREFIX and the programs of its session, and waits until it
# has gone: a server outlives its last program for a while and keeps writing into its
# prefix, so a prefix is removed only after this. The server runs as the prefix's
# owner, who alone can reach it (Debian's Wine keeps its socket under TMPDIR and names
# that folder in PREFIX/wineserver).
wine_prefix_stop() {
  local prefix=$1 owner serverdir tmp
  local -a as_owner=()
  [[ -d "$prefix" ]] || return 0
  prefix=$(realpath "$prefix")  # Wine takes no relative prefix
  owner=$(stat -c %u "$prefix")
  [[ "$owner" == "$EUID" ]] || as_owner=(setpriv "--reuid=$owner" "--regid=$owner" --clear-groups)
  # The prefix names its server's folder inside the TMPDIR the server began with:
  # ours, or the second user's beside its prefix (tools/run-as-user.sh).
  [[ -f "$prefix/wineserver" ]] || return 0
  serverdir=$(<"$prefix/wineserver")
  for tmp in "${TMPDIR:-/tmp}" "$(dirname "$prefix")/tmp"; do
    [[ -n "$serverdir" && -d "$tmp/$serverdir" ]] || continue
    "${as_owner[@]}" env TMPDIR="$tmp" WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
    "${as_owner[@]}" env TMPDIR="$tmp" WINEPREFIX="$prefix" "$wineserver" -w 2>/dev/null || true
  done
}

# The prefixes of a run in BUILD_DIR: its own, and each second user's folder
# (tools/run-as-user.sh) with that user's prefixes.
wine_prefix_of_run() {
  local build=$1 path
  for path in "$build"/wineprefix* "$build"/as-user-*/wineprefix*; do
    [[ -d "$path" ]] && printf '%s\n' "$path"
  done
  return 0
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  here="$(cd "$(dirname "$0")" && pwd)"
  verb="${1:-}"
  shift || true
  have_wine=1
  wine_prefix_find_wine || have_wine=0
  stop_each() { ((have_wine)) || return 0; for prefix; do wine_prefix_stop "$prefix"; done; }
  case "$verb" in
    make)
      ((have_wine)) || { echo "$0: wine64 not found (install the wine and wine64 packages)" >&2; exit 2; }
      for prefix; do
        prefix=$(realpath -m "$prefix")
        (wine_prefix_environment "$prefix" && wine_prefix_make "$prefix")
      done ;;
    unmanaged)
      # There is no window manager on a private screen: Wine would wait 2 s for one
      # each time it hides a window it leaves to the manager. Its windows are its own.
      for prefix; do
        [[ -e "$prefix/.keld-unmanaged" ]] && continue
        # Its own errors (a prefix that could not be made) go to our standard error.
        "$here/wine-run.sh" --prefix "$prefix" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
          >/dev/null
        touch "$prefix/.keld-unmanaged"
      done ;;
    stop) stop_each "$@" ;;
    remove)
      stop_each "$@"
      for prefix; do rm -rf "$prefix" "$prefix.lock" "$prefix.log"; done ;;
    stop-all|remove-all)
      [[ $# -eq 1 ]] || { echo "usage: $0 $verb BUILD_DIR" >&2; exit 2; }
      mapfile -t prefixes < <(wine_prefix_of_run "$1")
      stop_each "${prefixes[@]}"
      if [[ "$verb" == remove-all ]]; then
        for prefix in "$1"/wineprefix*/; do
          prefix=${prefix%/}
          rm -rf "$prefix" "$prefix.lock" "$prefix.log"
        done
        rm -rf "$1"/as-user-*
      fi ;;
    *)
      echo "usage: $0 make|unmanaged|stop|remove PREFIX... | stop-all|remove-all BUILD_DIR" >&2
      exit 2 ;;
  esac
fi
