#!/bin/sh
# Builds the three fuzzers with clang in build-fuzz/ and runs each for a few
# seconds from its seeds: a short, bounded run for CI.
#   tests/fuzz/run-all-fuzzers.sh [SECONDS_EACH]   (default 8)
set -eu
seconds=${1:-8}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKELD_BUILD_FUZZERS=ON -DKELD_BUILD_TESTS=OFF >/dev/null
fi
# Quiet when it builds; the build's own output when it does not.
if ! out=$(cmake --build "$build" --target version_info_fuzzer profile_parser_fuzzer profile_file_fuzzer 2>&1); then
  printf '%s\n' "$out" >&2
  echo "the fuzzers did not build" >&2
  exit 1
fi
# Each run's corpus and any crash file stay in the build folder.
TMPDIR=$build/runs
export TMPDIR
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
run() {  # run WHAT SCRIPT ARGS...
  what=$1 log=$TMPDIR/$2.log
  shift 2
  echo "fuzzing $what for $seconds s"
  if ! "$@" > "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "the fuzzer of $what failed; its log: $log" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
}
run "the INI parser" parser "$here/run-profile-fuzzer.sh" "$build" "$seconds" parser
run "the INI engine through its files" file "$here/run-profile-fuzzer.sh" "$build" "$seconds" file
run "the version reader" version "$here/run-version-fuzzer.sh" "$build" "$seconds"
