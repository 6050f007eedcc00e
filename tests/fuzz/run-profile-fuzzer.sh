#!/bin/sh
# Runs the INI parser fuzzer for a while.
#   tests/fuzz/run-profile-fuzzer.sh FUZZ_BUILD_DIR [SECONDS]
# FUZZ_BUILD_DIR is configured with CC=clang CXX=clang++ -DKELD_BUILD_FUZZERS=ON.
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-120}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-fuzz-XXXXXX")
mkdir "$work/corpus"
cmake --build "$build" --target profile_parser_fuzzer
cd "$work"
"$build/tests/fuzz/profile_parser_fuzzer" -dict="$here/profile.dict" -max_len=4096 \
  -max_total_time="$seconds" -print_final_stats=1 corpus "$here/profile-seeds"
echo "corpus and any crash files: $work"
