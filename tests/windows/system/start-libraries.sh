#!/usr/bin/env bash
# keldhost.exe info, a command that opens no window and asks the web site nothing,
# maps none of what only windows, drawing, the shell or web requests need (Wine's
# loader names each DLL it loads); they are loaded by the first window, the first
# call into the shell and the first request.
#   start-libraries.sh WINE_RUN KELDHOST_EXE
set -euo pipefail
wine_run=$1 keldhost=$2
fail() { echo "start libraries test: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-start-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/appdata" "$work/common" "$work/documents"
export KELD_COMMON_APPDATA="Z:$work/appdata" KELD_COMMON_FILES="Z:$work/common" KELD_DOCUMENTS="Z:$work/documents"
window_only=(comctl32 wininet user32 gdi32 msimg32 shell32 shlwapi)

# check_info WHAT: info as the environment stands.
check_info() {
  WINEDEBUG=+loaddll "$wine_run" "$keldhost" info >"$work/out" 2>"$work/loaded" ||
    { cat "$work/loaded" >&2; fail "info exited $? ($1)"; }
  local loaded dll
  loaded=$(grep -io 'Loaded L"[^"]*"' "$work/loaded" | tr 'A-Z' 'a-z')
  # The command did its work, and the trace is the loader's: the library and the
  # registry's DLL it reads the settings with are in it.
  grep -q '^Application:' "$work/out" || { cat "$work/out" >&2; fail "info printed no application ($1)"; }
  grep -q 'ostrelkeld\.dll' <<<"$loaded" && grep -q 'advapi32\.dll' <<<"$loaded" ||
    { cat "$work/loaded" >&2; fail "no loader trace ($1)"; }
  for dll in "${window_only[@]}"; do
    ! grep -q "\\\\$dll\.dll\"" <<<"$loaded" || { printf '%s\n' "$loaded" >&2; fail "info loaded $dll.dll ($1)"; }
  done
}

check_info "folders named by the settings"
# All users' data where the system keeps it (the prefix's own ProgramData).
unset KELD_COMMON_APPDATA
check_info "the system's folder of all users' data"
echo "start libraries test: info loads none of ${window_only[*]}"
