#!/usr/bin/env bash
# keldhost.exe info against a program that does nothing, both built by the windows
# preset, each a whole process under Wine (a warm prefix and server), run in turn
# A B A B ... so that a drift of the machine's speed touches both; prints the median
# wall time of each and the median of the pairs' ratios.
#   bench/windows-startup.sh [RUNS]          (21 unless given)
set -euo pipefail
runs=${1:-21}
source=$(cd "$(dirname "$0")/.." && pwd)
build=${KELD_WINDOWS_BUILD:-$source/build-windows}
cmake --build "$build" --target keldhost keld_empty_program >/dev/null
prefix="$build/wineprefix"
# The prefix made and its server started, as the tests find them.
"$source/tools/wine-run.sh" --prefix "$prefix" "$build/bench/keld_empty_program.exe"

wine64="${KELD_WINE64:-/usr/lib/wine/wine64}"
[[ -x "$wine64" ]] || wine64="$(command -v wine64)"
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINELOADER="$wine64"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
python3 - "$runs" "$wine64" "$build/keldhost.exe" "$build/bench/keld_empty_program.exe" <<'PY'
import statistics, subprocess, sys, time

runs, wine, keldhost, empty = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = {"keldhost.exe info": [wine, keldhost, "info"], "empty program": [wine, empty]}

def wall(command):
    # Its output read through a pipe, as a script reads it. (To a console or NUL,
    # which Wine's C runtime takes for a terminal, every character is a write of
    # its own.)
    start = time.monotonic()
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return time.monotonic() - start

for command in commands.values():  # warm-up, not counted
    wall(command)
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        times[name].append(wall(command))
ratios = [a / b for a, b in zip(times["keldhost.exe info"], times["empty program"])]
for name, values in times.items():
    print(f"{name:28} {statistics.median(values) * 1e3:8.1f} ms median of {runs}")
print(f"{'keldhost.exe info / empty':28} {statistics.median(ratios):8.2f}  (goal 2.0)")
PY
