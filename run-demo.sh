#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demo host as a family
# application does. Arguments go to keldhost (default: info).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
cmake --preset default -DKELD_BUILD_TESTS=OFF >/dev/null
cmake --build --preset default --target keldhost
if [[ $# -eq 0 ]]; then set -- info; fi
exec build/tools/keldhost/keldhost "$@"
