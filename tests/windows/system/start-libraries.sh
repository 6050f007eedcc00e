#!/usr/bin/env bash
# keldhost.exe info, a command that opens no window and asks the web site nothing,
# maps neither the common controls nor WinInet (Wine's loader names each DLL it
# loads); they are loaded by the first window and the first request.
#   start-libraries.sh WINE_RUN KELDHOST_EXE
set -euo pipefail
wine_run=$1 keldhost=$2
fail() { echo "start libraries test: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-start-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/appdata" "$work/common" "$work/documents"
export KELD_COMMON_APPDATA="Z:$work/appdata" KELD_COMMON_FILES="Z:$work/common" KELD_DOCUMENTS="Z:$work/documents"
WINEDEBUG=+loaddll "$wine_run" "$keldhost" info >"$work/out" 2>"$work/loaded" || { cat "$work/loaded" >&2; fail "info exited $?"; }
loaded=$(grep -io 'Loaded L"[^"]*"' "$work/loaded" | tr 'A-Z' 'a-z')
# The trace is the loader's: the library itself and the shell are in it.
grep -q 'ostrelkeld\.dll' <<<"$loaded" && grep -q 'shell32\.dll' <<<"$loaded" ||
  { cat "$work/loaded" >&2; fail "no loader trace"; }
for dll in comctl32 wininet; do
  ! grep -q "\\\\$dll\.dll\"" <<<"$loaded" || { printf '%s\n' "$loaded" >&2; fail "info loaded $dll.dll"; }
done
echo "start libraries test: info loads neither comctl32 nor wininet"
