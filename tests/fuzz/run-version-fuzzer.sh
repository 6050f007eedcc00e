#!/bin/sh
# Runs the version-reader fuzzer for a while.
#   tests/fuzz/run-version-fuzzer.sh FUZZ_BUILD_DIR [SECONDS] [SEED_MODULE...]
# FUZZ_BUILD_DIR is configured with CC=clang CXX=clang++ -DKELD_BUILD_FUZZERS=ON.
# Stamped modules given as seeds (a test build's tests/os/*.so) start it off with
# real ELF files; the payload seeds of this folder cover the JSON side.
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-120}
shift; [ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-fuzz-XXXXXX")
mkdir "$work/corpus" "$work/seeds"
cp "$here"/seeds/* "$work/seeds/"
for module in "$@"; do
  { printf '\000'; cat "$module"; } > "$work/seeds/$(basename "$module")"
done
cmake --build "$build" --target version_info_fuzzer
cd "$work"
"$build/tests/fuzz/version_info_fuzzer" -dict="$here/version_info.dict" -max_len=65536 \
  -max_total_time="$seconds" -print_final_stats=1 corpus seeds
echo "corpus and any crash files: $work"
