#!/usr/bin/env bash
# tools/run-as-user.sh skips (code 77) and says why where the second user cannot
# run: when it is not started by root, and when a folder on the way to the build has
# no search bit for that user (a clone under /root). It changes no folder of ours.
set -euo pipefail
run_as_user="$(cd "$(dirname "$0")/../.." && pwd)/tools/run-as-user.sh"
work=$(mktemp -d)
chmod 0755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
expect_skip() {  # name wanted-text command...
  local name=$1 wanted=$2 status=0
  shift 2
  "$@" >"$work/out" 2>&1 || status=$?
  if [[ $status -eq 77 && "$(cat "$work/out")" == *"$wanted"* ]]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: status $status: $(cat "$work/out")"
    failures=$((failures + 1))
  fi
}

if [[ $EUID -ne 0 ]]; then
  expect_skip "not root" "only root can run this as uid 65534" "$run_as_user" 65534 "$work/user" true
  exit $((failures > 0))
fi
mkdir -p "$work/closed/build" "$work/open"
chmod 0700 "$work/closed"
expect_skip "a build folder the user cannot reach" "uid 65534 cannot search $work/closed " \
  "$run_as_user" 65534 "$work/closed/build/user" true
expect_skip "a program the user cannot reach" "uid 65534 cannot search $work/closed " \
  "$run_as_user" 65534 "$work/open/user" "$work/closed/build/program.exe"
[[ "$(stat -c %a "$work/closed")" == 700 ]] || { echo "FAIL: the closed folder was opened up"; failures=$((failures + 1)); }
expect_skip "started by another user" "only root can run this as uid 65534" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$run_as_user" 65534 "$work/open/user" true
exit $((failures > 0))
