#!/usr/bin/env bash
# Google Benchmark's sources for the cross build, which cannot link the build
# machine's libbenchmark: Debian's source package of the same version as
# libbenchmark-dev, fetched with apt-get source (hashes checked against the signed
# index) through a private source list, so the machine's apt setup is untouched.
# Usage: tools/fetch-benchmark-sources.sh [DEST]   (default /usr/local/src/benchmark)
set -euo pipefail
dest="${1:-/usr/local/src/benchmark}"
[[ -f "$dest/CMakeLists.txt" ]] && exit 0

# apt-get source and the system folder need root: sudo when not root, as
# install-deps.sh does.
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
work=$(mktemp -d)
trap '$sudo rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/src"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat >"$work/parts/sources.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_private=(-o "Dir::Etc::SourceList=$work/none.list" -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists" -o "APT::Sandbox::User=root")
echo "Fetching Google Benchmark sources into $dest"
$sudo apt-get "${apt_private[@]}" update -qq
(cd "$work/src" && $sudo apt-get "${apt_private[@]}" source --download-only -qq benchmark)
$sudo mkdir -p "$dest"
$sudo tar -xzf "$work"/src/benchmark_*.orig.tar.gz -C "$dest" --strip-components=1
