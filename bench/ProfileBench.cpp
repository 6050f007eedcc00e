// The profile engine against the floor of the same file work done bare: the last
// value of a 3-, 30- and 10,000-key file read against open + read of the whole file
// + close, one value written against write-temp + fsync + rename + folder fsync of
// the same bytes.
#include "platform/os/Profile.h"

#include "FileFloor.h"
#include "TempTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The disk is shared with whatever else runs: the fastest repetition is the one
// least disturbed.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// The engine's entry points, in one place each.
DWORD ReadSetting(const std::string& file, const char* key, char* buffer, DWORD size) {
  return KeldGetPrivateProfileString("RootKey", key, "", buffer, size, file.c_str());
}
BOOL WriteSetting(const std::string& file, const char* key, const char* value) {
  return KeldWritePrivateProfileString("RootKey", key, value, file.c_str());
}

struct Store {
  TempTree tree;
  std::string folder = tree.Path("appdata");
  std::string file = tree.Path("appdata/app.keldf");
  std::string text;
  explicit Store(std::string bytes) : text(std::move(bytes)) { TempTree::WriteFile(file, text); }
  explicit Store(int keys) : Store(SettingsText(keys)) {}
};

void BM_ReadValue(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  char buffer[260];
  for (auto _ : state) {
    DWORD n = ReadSetting(store.file, "W0", buffer, sizeof buffer);
    benchmark::DoNotOptimize(n);
  }
  if (std::string(buffer) != "39814") state.SkipWithError("read the wrong value");
}
BENCHMARK(BM_ReadValue)->Arg(3)->Arg(30)->Arg(10000)->ComputeStatistics("min", Fastest);

// The worst file for the lookup: every key before the last starts with the one
// read ("W0x1=...", ..., "W0=39814"), so every line is compared.
std::string SharedPrefixText(int keys) {
  std::string text = "[RootKey]\r\n";
  for (int i = 1; i < keys; ++i) text += "W0x" + std::to_string(i) + "=Value " + std::to_string(i) + "\r\n";
  return text + "W0=39814\r\n";
}

void BM_ReadValueSharedPrefix(benchmark::State& state) {
  Store store(SharedPrefixText(static_cast<int>(state.range(0))));
  char buffer[260];
  for (auto _ : state) {
    DWORD n = ReadSetting(store.file, "W0", buffer, sizeof buffer);
    benchmark::DoNotOptimize(n);
  }
  if (std::string(buffer) != "39814") state.SkipWithError("read the wrong value");
}
BENCHMARK(BM_ReadValueSharedPrefix)->Arg(10000)->ComputeStatistics("min", Fastest);

void BM_ReadFloorSharedPrefix(benchmark::State& state) {
  Store store(SharedPrefixText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    size_t n = ReadFloor(store.file);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadFloorSharedPrefix)->Arg(10000)->ComputeStatistics("min", Fastest);

// A most-recently-used list: every line opens with the key's first bytes, so every
// line's key is compared.
void BM_ReadValueSharedStart(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  Store store(RecentFileText(keys));
  const std::string key = RecentFileKey(keys);
  char buffer[260];
  for (auto _ : state) {
    DWORD n = ReadSetting(store.file, key.c_str(), buffer, sizeof buffer);
    benchmark::DoNotOptimize(n);
  }
  if (std::string(buffer) != "C:\\Drawings\\Part " + std::to_string(keys) + ".dwg")
    state.SkipWithError("read the wrong value");
}
BENCHMARK(BM_ReadValueSharedStart)->Arg(10000)->ComputeStatistics("min", Fastest);

void BM_ReadFloorSharedStart(benchmark::State& state) {
  Store store(RecentFileText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    size_t n = ReadFloor(store.file);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadFloorSharedStart)->Arg(10000)->ComputeStatistics("min", Fastest);

void BM_ReadFloor(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t n = ReadFloor(store.file);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadFloor)->Arg(3)->Arg(30)->Arg(10000)->ComputeStatistics("min", Fastest);

// Two values of one length, so every write changes the file and keeps its size.
void BM_WriteValue(benchmark::State& state) {
  Store store(3);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (!WriteSetting(store.file, "W0", flip ? "39815" : "39814")) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteValue)->UseRealTime()->ComputeStatistics("min", Fastest);

void BM_WriteFloor(benchmark::State& state) {
  Store store(3);
  const std::string temp = store.file + ".tmp";
  for (auto _ : state) {
    if (!WriteFloor(store.folder, temp, store.file, store.text)) state.SkipWithError("floor write failed");
  }
}
BENCHMARK(BM_WriteFloor)->UseRealTime()->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
