#!/bin/sh
# Installs the build into a private prefix and builds a host outside the tree
# against it, once through the CMake package and once through pkg-config; then
# the host example as its folder says to build it, both ways.
#   install_test.sh BUILD_DIR HOST_SOURCE_DIR LIBRARY_VERSION CXX "CXXFLAGS" EXAMPLE_DIR
set -eu
build=$1 host=$2 version=$3 cxx=$4 cxxflags=$5 example=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
mkdir -p "$work/appdata" "$work/common" "$work/documents" "$work/home"
export KELD_COMMON_APPDATA="$work/appdata" KELD_COMMON_FILES="$work/common" \
  KELD_DOCUMENTS="$work/documents" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset LD_LIBRARY_PATH

fail() { echo "install test: $*" >&2; exit 1; }
expect() {  # expect OUTPUT LINE
  printf '%s\n' "$1" | grep -qxF "$2" || { printf '%s\n' "$1" >&2; fail "missing line: $2"; }
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log" >&2; fail "install failed"; }
libdir=$(dirname "$(find "$prefix" -name 'libOstrelKeld.so.*' -type f | head -n 1)")
[ -f "$prefix/include/OstrelKeld/OstrelKeld.h" ] || fail "umbrella header not installed"
[ -f "$prefix/include/OstrelKeld/classlib/String.h" ] || fail "class-library headers not installed"
[ -f "$prefix/include/OstrelKeld/gui/GdiObject.h" ] || fail "GDI object header not installed"
[ ! -e "$prefix/include/OstrelKeld/classlib/GdiObject.h" ] || fail "GDI object header installed with the class library"
[ -f "$prefix/lib/tmpfiles.d/ostrelkeld.conf" ] || fail "tmpfiles entry not installed"
gzip -t "$prefix/share/man/man1/keldhost.1.gz" 2>/dev/null || fail "keldhost's manual page not installed, compressed"
# The install made the shared folders, in the installer's environment.
for folder in "$work/appdata/VORN Ostrel Redevizedo Inc" "$work/appdata/WinVornSys" \
    "$work/common/VORN Ostrel Redevizedo Inc/VornSys"; do
  [ "$(stat -c %a "$folder" 2>/dev/null)" = 777 ] || { cat "$work/install.log" >&2; fail "install did not share $folder"; }
done
grep -qF "created: $work/appdata/WinVornSys" "$work/install.log" || fail "install did not report the folders"

# Through find_package.
cmake -S "$host" -B "$work/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" > "$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; fail "host configure failed"; }
cmake --build "$work/cmake-host" > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "host build failed"; }
out=$("$work/cmake-host/keld_e2e_host") || fail "host exited $?"
expect "$out" "application: Brakvell"
expect "$out" "host version: 3.4.5.6"
expect "$out" "library version: $version"

# Through pkg-config; the prefix is wherever the .pc file lies.
pcdir=$(dirname "$(find "$prefix" -name OstrelKeld.pc | head -n 1)")
flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs OstrelKeld) || fail "pkg-config does not know OstrelKeld"
case $flags in *-std=*) fail "pkg-config sets the host's language standard: $flags" ;; esac
# The host chooses its standard; the headers need C++11.
# shellcheck disable=SC2086
"$cxx" $cxxflags -std=c++11 "$host/main.cpp" -o "$work/pc-host" $flags -Wl,-rpath,"$libdir" ||
  fail "host build with pkg-config failed"
out=$("$work/pc-host") || fail "pkg-config host exited $?"
expect "$out" "application: Brakvell"
expect "$out" "host version: Not Found"
expect "$out" "library version: $version"

# The example, built as its CMakeLists.txt and Makefile say, run from its own
# folder: it finds its version under the catalogue's executable name, and the
# second build's run sees the setting the first one stored.
cmake -S "$example" -B "$work/example-cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$cxxflags" > "$work/example.log" 2>&1 &&
  cmake --build "$work/example-cmake" >> "$work/example.log" 2>&1 || { cat "$work/example.log" >&2; fail "example build failed"; }
out=$("$work/example-cmake/brakvell") || fail "example exited $?"
expect "$out" "Brakvell 5.2.1.0"
expect "$out" "library $version"
expect "$out" "run 1 on this machine"
cp -r "$example" "$work/example-make"
make -C "$work/example-make" CXX="$cxx" CXXFLAGS="$cxxflags" PKG_CONFIG_PATH="$pcdir" \
  LDFLAGS="-Wl,-rpath,$libdir" > "$work/example.log" 2>&1 || { cat "$work/example.log" >&2; fail "example make failed"; }
out=$("$work/example-make/brakvell") || fail "example (make) exited $?"
expect "$out" "Brakvell 5.2.1.0"
expect "$out" "library $version"
expect "$out" "run 2 on this machine"
echo "install test: both hosts and both builds of the example built and ran"
