#!/usr/bin/env bash
# Ends the Wine server of each prefix given, and the programs of its session, and
# waits until it has gone: a server outlives its last program for a while and keeps
# writing into its prefix, so a prefix is removed only after this.
# Usage: tools/wine-stop.sh PREFIX...   (a prefix that does not exist is skipped)
# The server runs as the prefix's owner, who alone can reach it (Debian's Wine
# keeps its socket under TMPDIR and names that folder in PREFIX/wineserver).
set -euo pipefail
wine64="${KELD_WINE64:-/usr/lib/wine/wine64}"
[[ -x "$wine64" ]] || wine64="$(command -v wine64 || true)"
[[ -n "$wine64" ]] || exit 0
wineserver="$(dirname "$wine64")/wineserver"
[[ -x "$wineserver" ]] || wineserver="$(command -v wineserver || true)"
[[ -n "$wineserver" ]] || exit 0
for prefix; do
  [[ -d "$prefix" ]] || continue
  prefix=$(realpath "$prefix")  # Wine takes no relative prefix
  owner=$(stat -c %u "$prefix")
  as_owner=()
  [[ "$owner" == "$EUID" ]] || as_owner=(setpriv "--reuid=$owner" "--regid=$owner" --clear-groups)
  # The prefix names its server's folder inside the TMPDIR the server began with:
  # ours, or the second user's beside its prefix (tools/run-as-user.sh).
  [[ -f "$prefix/wineserver" ]] || continue
  serverdir=$(<"$prefix/wineserver")
  for tmp in "${TMPDIR:-/tmp}" "$(dirname "$prefix")/tmp"; do
    [[ -n "$serverdir" && -d "$tmp/$serverdir" ]] || continue
    "${as_owner[@]}" env TMPDIR="$tmp" WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
    "${as_owner[@]}" env TMPDIR="$tmp" WINEPREFIX="$prefix" "$wineserver" -w 2>/dev/null || true
  done
done
