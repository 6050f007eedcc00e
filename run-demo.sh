#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demo host as a family
# application does. Arguments go to keldhost (default: startup, the start-up
# splash with the upgrade check in front of it).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
cmake --preset demo >/dev/null
cmake --build --preset demo --target keldhost
if [[ $# -eq 0 ]]; then set -- startup; fi
exec build-demo/tools/keldhost/keldhost "$@"
