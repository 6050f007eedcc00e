// The profile engine against the floor of the same file work done bare: one value
// read against open + read + close, one value written against write-temp + fsync +
// rename of the same bytes.
#include "platform/os/Profile.h"

#include "FileFloor.h"
#include "TempTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The disk is shared with whatever else runs: the fastest repetition is the one
// least disturbed.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

const char kStore[] =
    "[RootKey]\r\nDEBUG=FILE\r\nCheck For Upgrade=YES\r\nW0=39814\r\n";

struct Store {
  TempTree tree;
  std::string file = tree.Path("appdata/app.keldf");
  Store() { TempTree::WriteFile(file, kStore); }
};

void BM_ReadValue(benchmark::State& state) {
  Store store;
  char buffer[260];
  for (auto _ : state) {
    DWORD n = KeldGetPrivateProfileString("RootKey", "W0", "", buffer, sizeof buffer, store.file.c_str());
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadValue)->ComputeStatistics("min", Fastest);

void BM_ReadFloor(benchmark::State& state) {
  Store store;
  for (auto _ : state) {
    ssize_t n = ReadFloor(store.file);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadFloor)->ComputeStatistics("min", Fastest);

// Two values of one length, so every write changes the file and keeps its size.
void BM_WriteValue(benchmark::State& state) {
  Store store;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (!KeldWritePrivateProfileString("RootKey", "W0", flip ? "39815" : "39814", store.file.c_str()))
      state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteValue)->UseRealTime()->ComputeStatistics("min", Fastest);

void BM_WriteFloor(benchmark::State& state) {
  Store store;
  const std::string bytes = kStore;
  const std::string temp = store.file + ".tmp";
  for (auto _ : state) {
    if (!WriteFloor(temp, store.file, bytes)) state.SkipWithError("floor write failed");
  }
}
BENCHMARK(BM_WriteFloor)->UseRealTime()->ComputeStatistics("min", Fastest);

// The floor with the folder's fsync too, which makes the new name durable: the part
// of the engine's cost that is the disk's, not the engine's.
void BM_WriteFloorWithFolderSync(benchmark::State& state) {
  Store store;
  const std::string bytes = kStore;
  const std::string temp = store.file + ".tmp";
  int folder = open(store.tree.Path("appdata").c_str(), O_RDONLY | O_DIRECTORY);
  for (auto _ : state) {
    if (!WriteFloor(temp, store.file, bytes)) state.SkipWithError("floor write failed");
    fsync(folder);
  }
  close(folder);
}
BENCHMARK(BM_WriteFloorWithFolderSync)->UseRealTime()->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
