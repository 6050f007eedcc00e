#!/usr/bin/env bash
# Installs the Debian packages a build needs when they are missing.
# Usage: tools/install-deps.sh build|test
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libcurl4-openssl-dev libcairo2-dev
  libfontconfig-dev libfreetype-dev libx11-dev libxrandr-dev libacl1-dev nlohmann-json3-dev
  fonts-dejavu-core fonts-liberation2)
test_packages=(libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev xvfb xdotool openbox x11-utils
  imagemagick acl util-linux clang libclang-rt-14-dev)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == test ]]; then wanted+=("${test_packages[@]}"); fi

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
