#!/usr/bin/env bash
# Root's writer and a second user's writer on one settings file at once, under Wine.
# The two users have two Wine servers, which share neither the writers' mutex nor
# access lists: once root has published the file it is root's (0644), and every write
# of the other user is refused (5). Holding a mutex of its own, the other user's
# writer also sweeps root's temporary copy away as a stale one, and that write of
# root's fails (2). Where both could write the file (a file both made, or umask 0)
# each would publish over the other's copy unlocked and lose keys silently; that is
# Wine's, so the file is made by root first. What must hold: nothing is lost silently
# (every key whose write reported success is in the file), a refused write reports
# its error, readers of either server never see a cut file, no temporary is left.
# Usage: mixed-user-writers.sh UID USER_FOLDER WINE_RUN ROOT_PREFIX WRITER
set -euo pipefail
uid=$1 folder=$2 wine_run=$3 root_prefix=$4 writer=$5
here=$(cd "$(dirname "$0")" && pwd)
as_user=("$here/../../tools/run-as-user.sh" "$uid" "$folder")
keys=150
# Files as a desktop session makes them, so that root's file is not the other user's.
umask 022

# A shared folder as Wine makes one for everyone (mode 0777).
shared="$folder/shared"
rm -rf "$shared"
mkdir -p "$shared"
chmod 0777 "$shared"
file="$shared/app.keldf"
wine_file="Z:${file//\//\\}"

"$wine_run" --prefix "$root_prefix" "$writer" set "$wine_file" RootKey Seed 1
# The second user's prefix first, so that both writers start their runs together.
"${as_user[@]}" "$wine_run" "$writer" get "$wine_file" RootKey Seed >/dev/null || exit $?

"$wine_run" --prefix "$root_prefix" "$writer" many "$wine_file" R "$keys" >"$shared/root.out" &
root=$!
status=0
"${as_user[@]}" "$wine_run" "$writer" many "$wine_file" U "$keys" >"$shared/user.out" || status=$?
wait "$root" || true
[[ $status -eq 77 ]] && exit 77

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
bytes=$(tr -d '\r' <"$file")
for who in R U; do
  out=$(tr -d '\r' <"$shared/$([[ $who == R ]] && echo root || echo user).out")
  echo "writer $who: ${out%%$'\n'*}"
  [[ "$out" == *"broken=0 "* ]] || fail "writer $who saw a cut file: $out"
  if [[ "$out" != *"failed=0 "* ]]; then
    [[ "$out" =~ last\ error\ [1-9] ]] || fail "writer $who: a refused write gave no error: $out"
  fi
  failed=" $(sed -n 's/^failed keys://p' <<<"$out") "
  silent=0
  for ((i = 0; i < keys; i++)); do
    [[ "$failed" == *" $who$i "* ]] && continue
    grep -qx "$who$i=v$i" <<<"$bytes" || silent=$((silent + 1))
  done
  [[ $silent -eq 0 ]] || fail "writer $who: $silent keys written with success are not in the file"
done
[[ "$(head -n1 <<<"$bytes")" == "[RootKey]" && "$(tail -c2 "$file" | od -An -c | tr -d ' ')" == '\r\n' ]] ||
  fail "the file is not whole"
grep -qx "Seed=1" <<<"$bytes" || fail "the first key is gone"
leftovers=$(find "$shared" -name '*.tmp')
[[ -z "$leftovers" ]] || fail "temporary files left: $leftovers"
exit $((failures > 0))
