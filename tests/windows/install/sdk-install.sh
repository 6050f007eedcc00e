#!/usr/bin/env bash
# The Windows build installed as an SDK into a private prefix: the DLL and keldhost.exe
# in bin/, the import library, the CMake package and the .pc file in lib/, and the
# same public headers as the Linux install. A host outside the tree builds against it
# with the mingw toolchain, once through find_package (run with the DLL on PATH) and
# once through pkg-config (run with the DLL beside it).
#   sdk-install.sh WINE_RUN BUILD_DIR LINUX_BUILD_DIR HOST_SOURCE_DIR TOOLCHAIN LIBRARY_VERSION
set -euo pipefail
wine_run=$1 build=$2 linux_build=$3 host=$4 toolchain=$5 version=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-sdk-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "sdk install test: $*" >&2; exit 1; }
expect() {  # expect OUTPUT LINE
  printf '%s\n' "$1" | tr -d '\r' | grep -qxF "$2" || { printf '%s\n' "$1" >&2; fail "missing line: $2"; }
}
source "$(dirname "$0")/cmake-host.sh"
# What the host's start-up writes stays in the test's own tree.
mkdir -p "$work/appdata" "$work/common" "$work/documents"
export KELD_COMMON_APPDATA="Z:$work/appdata" KELD_COMMON_FILES="Z:$work/common" KELD_DOCUMENTS="Z:$work/documents"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install failed"; }
for file in bin/OstrelKeld.dll bin/keldhost.exe lib/libOstrelKeld.dll.a lib/cmake/OstrelKeld/OstrelKeldConfig.cmake \
    lib/cmake/OstrelKeld/KeldVersionInfo.cmake lib/pkgconfig/OstrelKeld.pc; do
  [[ -f "$prefix/$file" ]] || fail "$file not installed"
done
# Each program file without its debug information, which lies beside it under the
# name its debug link gives.
for file in bin/OstrelKeld.dll bin/keldhost.exe; do
  [[ -f "$prefix/$file.debug" ]] || fail "$file.debug not installed"
  sections=$("$KELD_OBJDUMP" -h "$prefix/$file")
  ! grep -q '\.debug_info' <<<"$sections" || fail "$file holds its debug information"
  # The link's bytes, as objdump prints them in hex, start with the name.
  link=$("$KELD_OBJDUMP" -s -j .gnu_debuglink "$prefix/$file" | awk '/^ [0-9a-f]+ /{print $2 $3 $4 $5}' | tr -d '\n')
  name=$(printf '%s' "$(basename "$file").debug" | od -An -tx1 | tr -d ' \n')
  [[ "$link" == "$name"00* ]] || fail "$file names no $(basename "$file").debug"
  grep -q '\.debug_info' <<<"$("$KELD_OBJDUMP" -h "$prefix/$file.debug")" || fail "$file.debug holds no debug information"
done

# The public headers are the Linux install's, none of the tree's internal ones.
DESTDIR="$work/linux" cmake --install "$linux_build" --prefix /sdk >"$work/linux-install.log" ||
  { cat "$work/linux-install.log" >&2; fail "Linux install failed"; }
(cd "$work/linux/sdk/include" && find . -type f | sort) >"$work/linux-headers"
(cd "$prefix/include" && find . -type f | sort) >"$work/windows-headers"
[[ -s "$work/linux-headers" ]] || fail "the Linux install has no headers"
diff -u "$work/linux-headers" "$work/windows-headers" >&2 || fail "the headers differ from the Linux install's"

# Through find_package, with the host's own version resource; the DLL on PATH.
cmake_host "$prefix" "Z:$prefix/bin" "$wine_run"

# Through pkg-config; the DLL beside the program.
pc() { PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" pkg-config "$@" OstrelKeld; }
cflags=$(pc --cflags) && libs=$(pc --libs) || fail "pkg-config does not know OstrelKeld"
mkdir "$work/pc-host"
# The mingw runtime linked in (-static), the DLL through its import library, which
# -static alone would not take.
# shellcheck disable=SC2086
x86_64-w64-mingw32-g++-posix -static $cflags "$host/main.cpp" -o "$work/pc-host/keld_e2e_host.exe" \
  -Wl,-Bdynamic $libs -Wl,-Bstatic || fail "host build with pkg-config failed"
cp "$prefix/bin/OstrelKeld.dll" "$work/pc-host/"
out=$("$wine_run" "$work/pc-host/keld_e2e_host.exe") || fail "pkg-config host exited $?"
expect "$out" "application: Brakvell"
expect "$out" "host version: Not Found"
expect "$out" "library version: $version"
echo "sdk install test: both hosts built and ran"
