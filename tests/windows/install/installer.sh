#!/usr/bin/env bash
# The Windows installer as a user runs it, in a Wine prefix made afresh: a silent
# install puts the DLL and keldhost.exe under Program Files and registers its
# uninstaller; keldhost.exe from there stores and reads a setting; the shared
# folders the installer made are all shared already; a host built against the
# installed SDK with find_package runs; a silent uninstall takes the program files
# and leaves every settings file. The ZIP holds the same files.
#   installer.sh WINE_RUN BUILD_DIR PREFIX HOST_SOURCE_DIR TOOLCHAIN LIBRARY_VERSION
set -euo pipefail
wine_run=$1 build=$2 prefix=$3 host=$4 toolchain=$5 version=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-installer-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "installer test: $*" >&2; exit 1; }
lines() { printf '%s\n' "$1" | tr -d '\r'; }
expect() {  # expect OUTPUT LINE
  lines "$1" | grep -qxF "$2" || { printf '%s\n' "$1" >&2; fail "missing line: $2"; }
}
run() { "$wine_run" --prefix "$prefix" "$@"; }
source "$(dirname "$0")/cmake-host.sh"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\OstrelKeld'

(cd "$build" && cpack -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
installer=$(find "$work/pkg" -maxdepth 1 -name 'ostrelkeld-*-win64.exe')
zip=$(find "$work/pkg" -maxdepth 1 -name 'ostrelkeld-*-win64.zip')
[[ -f "$installer" && -f "$zip" ]] || fail "cpack made no installer and ZIP"
echo "installer: $(basename "$installer"), $(stat -c %s "$installer") bytes"

"$(dirname "$wine_run")/wine-prefix.sh" remove "$prefix"
run "Z:$installer" /S || fail "the silent install exited $?"
programs="$prefix/drive_c/Program Files/OstrelKeld"
for file in bin/OstrelKeld.dll bin/keldhost.exe lib/libOstrelKeld.dll.a include/OstrelKeld/OstrelKeld.h; do
  [[ -f "$programs/$file" ]] || fail "$file not installed under Program Files"
done
# The debug information is the SDK's; a user's install goes without it.
debug_files=$(cd "$programs" && find . -name '*.debug')
[[ -z "$debug_files" ]] || fail "the installer installs $debug_files"
diff -u <(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort) \
  <(cd "$programs" && find . -type f ! -name Uninstall.exe | sed 's|^\./||' | sort) >&2 ||
  fail "the ZIP and the installer hold different files"
registered=$(run reg.exe query "$uninstall_key" /v UninstallString) || fail "no uninstaller registered"
expect "$(lines "$registered" | sed -n 's/^ *UninstallString *REG_SZ *//p')" '"C:\Program Files\OstrelKeld\Uninstall.exe"'

keldhost='C:\Program Files\OstrelKeld\bin\keldhost.exe'
run "$keldhost" --app Brakvell set Colour teal || fail "keldhost set exited $?"
expect "$(run "$keldhost" --app Brakvell get Colour)" "teal"
settings=$(grep -rlF "Colour=teal" "$prefix/drive_c/ProgramData/WinVornSys") || fail "no settings file holds the setting"
report=$(run "$keldhost" repair-folders) || { lines "$report" >&2; fail "repair-folders exited $?"; }
[[ $(lines "$report" | grep -c '^already shared: ') == 4 ]] || { lines "$report" >&2; fail "the installer left folders unshared"; }

cmake_host "$programs" 'C:\Program Files\OstrelKeld\bin' run

# Programs and Features runs the registered uninstaller, which goes on from a copy
# of itself once it has started: it is done when its key is gone.
run 'C:\Program Files\OstrelKeld\Uninstall.exe' /S || fail "the silent uninstall exited $?"
deadline=$((SECONDS + 120))
while run reg.exe query "$uninstall_key" >/dev/null 2>&1; do
  ((SECONDS < deadline)) || fail "the uninstaller did not finish"
  sleep 1
done
for file in bin/OstrelKeld.dll bin/keldhost.exe Uninstall.exe; do
  [[ ! -e "$programs/$file" ]] || fail "the uninstaller left $file"
done
while IFS= read -r file; do
  grep -qxF "Colour=teal" <(tr -d '\r' <"$file") || fail "the uninstaller changed or removed $file"
done <<<"$settings"
echo "installer test: installed, used, shared and uninstalled, settings kept"
