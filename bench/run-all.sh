#!/bin/sh
# Builds the benchmarks (RelWithDebInfo, in build-bench/) and runs every one of them
# against its floor, then prints the ratio table: each benchmark program runs in
# PROCESSES processes of REPETITIONS repetitions in random order, and each figure is
# the median of all those repetitions (these machines are noisy: read the ratios);
# then the peak memory of each profile function on files just under the size cap.
#   bench/run-all.sh [PROCESSES] [REPETITIONS]        (3 and 7 unless given)
# KELD_BENCH_MIN_TIME sets the seconds of each repetition (0.2 unless set).
# Where the Windows cross build can be made (mingw-w64 and Wine), the engine is also
# held against Wine's own profile functions (build-windows/, a Wine prefix of its own).
# Last, keldhost.exe info against an empty program under Wine (bench/windows-startup.sh).
set -eu
processes=${1:-3}
repetitions=${2:-7}
min_time=${KELD_BENCH_MIN_TIME:-0.2}
source=$(cd "$(dirname "$0")/.." && pwd)
build="$source/build-bench"
programs="profile_bench settings_store_bench upgrade_bench DialogPaintBench"
# Measures memory, not time: run once, after the ratios.
memory_programs="profile_memory_bench"

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELD_BUILD_TESTS=ON \
  -DKELD_BUILD_BENCHMARKS=ON >/dev/null
# shellcheck disable=SC2086 # the list of targets
cmake --build "$build" -j8 --target $programs $memory_programs

results=$(mktemp -d "${TMPDIR:-/tmp}/keld-bench-XXXXXX")
trap 'rm -rf "$results"' EXIT
wine=
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x "$source/tools/wine-run.sh" ]; then
  (cd "$source" && cmake --preset windows >/dev/null && cmake --build --preset windows -j8 --target wine_profile_bench)
  wine="$source/build-windows/bench/wine_profile_bench.exe"
fi
for run in $(seq "$processes"); do
  for program in $programs; do
    echo "run $run of $processes: $program" >&2
    # The first window needs a display, and happens once per process: not a ratio.
    "$build/bench/$program" --benchmark_filter='-BM_FirstWindowOnDisplay' \
      --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
      --benchmark_min_time="$min_time" --benchmark_format=json >"$results/$program.$run.json"
  done
  if [ -n "$wine" ]; then
    echo "run $run of $processes: wine_profile_bench" >&2
    "$source/tools/wine-run.sh" --prefix "$source/build-windows/wineprefix-bench" "$wine" \
      --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
      --benchmark_min_time="$min_time" --benchmark_out_format=json \
      --benchmark_out="$results/wine_profile_bench.$run.json" >/dev/null
  fi
done

python3 - "$results" <<'PY'
import glob, json, statistics, sys

times = {}
for path in glob.glob(sys.argv[1] + "/*.json"):
    with open(path) as f:
        report = json.load(f)
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    for run in report["benchmarks"]:
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        times.setdefault(run["name"], []).append(run["real_time"] * scale[run["time_unit"]])

# What, ours, its floor, the goal for ours / floor (empty: none set).
rows = [
    ("engine read, 3 keys", "BM_ReadValue/3", "BM_ReadFloor/3", ""),
    ("engine read, 30 keys", "BM_ReadValue/30", "BM_ReadFloor/30", ""),
    ("engine read, 10,000 keys", "BM_ReadValue/10000", "BM_ReadFloor/10000", "5.0"),
    ("engine read, 10,000 keys opening with its own", "BM_ReadValueSharedPrefix/10000",
     "BM_ReadFloorSharedPrefix/10000", ""),
    ("engine read, 10,000 keys sharing their start", "BM_ReadValueSharedStart/10000",
     "BM_ReadFloorSharedStart/10000", "5.0"),
    ("engine write", "BM_WriteValue/real_time", "BM_WriteFloor/real_time", ""),
    ("store read, 3 keys", "BM_StoreRead/3", "BM_StoreReadFloor/3", "2.0"),
    ("store read, 30 keys", "BM_StoreRead/30", "BM_StoreReadFloor/30", "2.0"),
    ("store write", "BM_StoreWrite/real_time", "BM_StoreWriteFloor/real_time", ""),
    ("Wine: engine read, 3 keys", "Read/engine/3", "Read/system/3", "1.0"),
    ("Wine: engine read, 30 keys", "Read/engine/30", "Read/system/30", "1.0"),
    ("Wine: engine read, 1,000 keys", "Read/engine/1000", "Read/system/1000", "1.0"),
    ("Wine: engine read, 10,000 keys", "Read/engine/10000", "Read/system/10000", "1.0"),
    ("Wine: engine write", "Write/engine/real_time", "Write/system/real_time", ""),
    ("Wine: store read, 3 keys", "StoreRead/facade/3", "StoreRead/system/3", ""),
    ("Wine: store read, 30 keys", "StoreRead/facade/30", "StoreRead/system/30", ""),
    ("Wine: store write", "StoreWrite/facade/real_time", "StoreWrite/system/real_time", ""),
    ("web check", "BM_GetNewerVersion/real_time", "BM_BareCurlGet/real_time", ""),
    ("dialog paint, 96 dpi", "BM_PaintDialog/96", "BM_BareCairoPaint/96", ""),
    ("dialog paint, 192 dpi", "BM_PaintDialog/192", "BM_BareCairoPaint/192", ""),
]

def median(name):
    return statistics.median(times[name]) if name in times else None

print(f"{'benchmark':44} {'ours us':>10} {'floor us':>10} {'ratio':>7} {'goal':>6}")
for what, ours, floor, goal in rows:
    a, b = median(ours), median(floor)
    if a is None or b is None:
        print(f"{what:44} {'n/a':>10} {'n/a':>10} {'':>7} {goal:>6}")
        continue
    print(f"{what:44} {a:10.1f} {b:10.1f} {a / b:7.2f} {goal:>6}")
others = sorted(n for n in times if not any(n in (r[1], r[2]) for r in rows))
for name in others:
    print(f"{name:44} {median(name):10.1f}")
PY

for program in $memory_programs; do
  echo
  "$build/bench/$program"
done

# The Windows build's start under Wine, when that build is configured.
echo
if [ -f "$source/build-windows/CMakeCache.txt" ]; then
  "$source/bench/windows-startup.sh"
else
  echo "keldhost.exe info / empty: n/a (cmake --preset windows first)"
fi
