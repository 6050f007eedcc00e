#!/usr/bin/env bash
# Runs the silent-resolver suite under Wine in a private mount and network namespace
# whose resolv.conf names 127.0.0.53, where a name server takes every query and
# answers none. The server is a Linux process: Wine makes a program's sockets in its
# wineserver, which may live outside the namespace, but the lookup itself is the
# host resolver's, inside it.
# Usage: silent-resolver.sh WINE-RUN-COMMAND... PROGRAM.exe
# Exits 77 (skipped) where no namespace can be made.
set -euo pipefail
resolver=127.0.0.53
if [[ "${KELD_IN_NAMESPACE:-}" != 1 ]]; then
  unshare -mn true 2>/dev/null || { echo "no mount and network namespace here: skipped"; exit 77; }
  KELD_IN_NAMESPACE=1 exec unshare -mn "$0" "$@"
fi
ip link set lo up
perl -MIO::Socket::INET -e '
  my $udp = IO::Socket::INET->new(LocalAddr => "'$resolver':53", Proto => "udp") or die "udp: $!";
  my $tcp = IO::Socket::INET->new(LocalAddr => "'$resolver':53", Proto => "tcp", Listen => 4) or die "tcp: $!";
  print "listening\n"; STDOUT->flush; sleep 120;' >"${TMPDIR:-/tmp}/keld-silent-resolver.$$" &
server=$!
conf="$(mktemp)"
trap 'kill $server 2>/dev/null; rm -f "$conf" "${TMPDIR:-/tmp}/keld-silent-resolver.$$"' EXIT
for _ in $(seq 100); do
  grep -q listening "${TMPDIR:-/tmp}/keld-silent-resolver.$$" 2>/dev/null && break
  kill -0 $server 2>/dev/null || { echo "the silent name server did not start"; exit 1; }
  sleep 0.05
done
echo "nameserver $resolver" >"$conf"
mount --bind "$conf" /etc/resolv.conf
KELD_TEST_SILENT_RESOLVER="$resolver" "$@" --gtest_also_run_disabled_tests --gtest_filter='SilentResolver.*'
