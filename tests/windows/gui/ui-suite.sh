#!/usr/bin/env bash
# Runs one of the window suites under Wine on a private screen, once for each
# screen resolution given, with a stand-in xdg-open on PATH (Wine hands web pages
# to winebrowser, which starts xdg-open) that writes down the page it was given.
# Usage: tests/windows/gui/ui-suite.sh PREFIX DPIS PROGRAM.exe [ARGS...]
#   PREFIX "-": $KELD_WINEPREFIX-ui, e.g. the second user's own (tools/run-as-user.sh).
#   DPIS   comma-separated resolutions, e.g. 96 or 96,120,144,192; each run sets
#          the prefix's LogPixels and tells the suite (KELD_TEST_DPI) to expect it.
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: $0 PREFIX DPIS PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
prefix="$1"
dpis="$2"
shift 2
[[ "$prefix" != - ]] || prefix="${KELD_WINEPREFIX:?}-ui"
tools="$(cd "$(dirname "$0")/../../../tools" && pwd)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
record="$scratch/opener.args"
# Written whole under another name first: the suite may look at any moment.
cat >"$scratch/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\\0' "\$0" "\$@" >"$record.part" && mv "$record.part" "$record"
SCRIPT
chmod +x "$scratch/bin/xdg-open"
export PATH="$scratch/bin:$PATH"
export KELD_TEST_OPENER_RECORD="$record"

status=0
IFS=, read -r -a resolutions <<<"$dpis"
for dpi in "${resolutions[@]}"; do
  # The resolution is read when a session starts, and a session keeps the screen
  # it started on: each run has a server of its own.
  "$tools/wine-run.sh" --prefix "$prefix" reg.exe add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null
  "$tools/wine-prefix.sh" stop "$prefix"
  echo "== at $dpi dpi"
  KELD_TEST_DPI="$dpi" "$tools/wine-xvfb-run.sh" "$prefix" "$@" || status=$?
  "$tools/wine-prefix.sh" stop "$prefix"
done
exit "$status"
