#!/usr/bin/env bash
# Installs the Debian packages a build needs when they are missing.
# Usage: tools/install-deps.sh build|test|windows|docs
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libcurl4-openssl-dev libcairo2-dev
  libfontconfig-dev libfreetype-dev libx11-dev libxrandr-dev libacl1-dev nlohmann-json3-dev
  fonts-dejavu-core fonts-liberation2 libdbus-1-dev libatk1.0-dev libatk-bridge2.0-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool openbox x11-utils
  dpkg-dev imagemagick acl util-linux clang libclang-rt-14-dev make
  dbus dbus-x11 at-spi2-core python3-gi gir1.2-atspi-2.0 gir1.2-gtk-3.0)
# The API reference (target docs, test api_reference).
docs_packages=(doxygen)
test_packages+=("${docs_packages[@]}")
# The ABI check against the baseline (test abi_baseline, target abi-baseline).
test_packages+=(abigail-tools)
# The cross build for Windows and its run under Wine (GoogleTest built from sources).
windows_packages=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix wine wine64
  googletest)
# Its bitmaps are drawn on the build machine, as in the Linux build.
windows_packages+=(g++ pkg-config libcairo2-dev fonts-dejavu-core)
# Its installer (cpack's NSIS generator), and the ZIP beside it read back by its test.
windows_packages+=(nsis unzip)

case "${1:-build}" in
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  docs) wanted=("${docs_packages[@]}") ;;
  *) wanted=("${build_packages[@]}") ;;
esac

# The cross build's benchmarks compile Google Benchmark from its Debian sources.
if [[ "${1:-build}" == windows ]]; then "$(dirname "$0")/fetch-benchmark-sources.sh"; fi

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
  { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
