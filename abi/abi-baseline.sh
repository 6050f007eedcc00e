#!/bin/sh
# The library's ABI against the baseline kept beside this script.
#   abi-baseline.sh check|update LIBRARY BASELINE SUPPRESSIONS PUBLIC_HEADER...
# check: abidiff of LIBRARY against BASELINE; any difference fails, with the
#   report, until the baseline is moved on purpose.
# update: writes BASELINE from LIBRARY (cmake --build <dir> --target abi-baseline).
# Only what the public headers declare is described, without source locations,
# paths or the standard library's types, so the file changes when the interface
# does and not from one build to the next.
set -eu
mode=$1 library=$2 baseline=$3 suppressions=$4
shift 4
headers=""
for header in "$@"; do headers="$headers --header-file $header"; done
# shellcheck disable=SC2086
describe() {
  abidw --no-show-locs --no-corpus-path --no-comp-dir-path --type-id-style hash \
    --exported-interfaces-only --drop-private-types $headers --suppressions "$suppressions" "$library"
}
case $mode in
  update)
    describe > "$baseline.new"
    mv "$baseline.new" "$baseline"
    echo "abi baseline: wrote $baseline ($(wc -c < "$baseline") bytes)" ;;
  check)
    current=$(mktemp)
    trap 'rm -f "$current"' EXIT
    describe > "$current"
    status=0
    report=$(abidiff --no-show-locs --suppressions "$suppressions" "$baseline" "$current") || status=$?
    if [ "$status" != 0 ]; then
      printf '%s\n' "$report" >&2
      if [ $((status & 8)) != 0 ]; then
        echo "abi check: the change breaks hosts built against libOstrelKeld.so.5: keep the interface, or move the soname and the version node on purpose and then the baseline (README.md, Compatibility)" >&2
      else
        echo "abi check: the interface changed; if that is meant, move the baseline on purpose: cmake --build <dir> --target abi-baseline (README.md, Compatibility)" >&2
      fi
      exit 1
    fi
    echo "abi check: $library matches $baseline" ;;
  *) echo "abi-baseline.sh: check or update" >&2; exit 2 ;;
esac
