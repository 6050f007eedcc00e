#!/bin/sh
# Runs an INI fuzzer for a while: the parser alone, or the engine through its files.
#   tests/fuzz/run-profile-fuzzer.sh FUZZ_BUILD_DIR [SECONDS] [parser|file]
# FUZZ_BUILD_DIR is configured with CC=clang CXX=clang++ -DKELD_BUILD_FUZZERS=ON.
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-120}
kind=${3:-parser}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-fuzz-XXXXXX")
mkdir "$work/corpus"
cmake --build "$build" --target "profile_${kind}_fuzzer"
cd "$work"
"$build/tests/fuzz/profile_${kind}_fuzzer" -dict="$here/profile.dict" -max_len=65536 -len_control=20 \
  -max_total_time="$seconds" -print_final_stats=1 corpus "$here/profile-seeds"
echo "corpus and any crash files: $work"
