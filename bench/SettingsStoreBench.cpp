// The settings store as a host calls it (folder lookup, catalogue, INI engine)
// against the floor of the bare file work on the same store file.
#include <OstrelKeld/KeldModule.h>

#include "FileFloor.h"
#include "TempTree.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char kStore[] = "[RootKey]\r\nDEBUG=FILE\r\nCheck For Upgrade=YES\r\nW0=39814\r\n";

struct Store {
  TempTree tree;
  CKeldModule module;
  std::string file;
  Store() {
    module.SetRegistryTHISAPPExternal("Brakvell", "W0", "39814");  // folders and file exist
    file = tree.Path("appdata/WinVornSys/BRK.keldf");
    TempTree::WriteFile(file, kStore);
  }
};

void BM_StoreRead(benchmark::State& state) {
  Store store;
  for (auto _ : state) benchmark::DoNotOptimize(store.module.GetRegistryTHISAPPExternal("Brakvell", "W0"));
}
BENCHMARK(BM_StoreRead);

void BM_StoreReadFloor(benchmark::State& state) {
  Store store;
  for (auto _ : state) {
    ssize_t n = ReadFloor(store.file);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_StoreReadFloor);

void BM_StoreWrite(benchmark::State& state) {
  Store store;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (!store.module.SetRegistryTHISAPPExternal("Brakvell", "W0", flip ? "39815" : "39814"))
      state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_StoreWrite)->UseRealTime();

void BM_StoreWriteFloor(benchmark::State& state) {
  Store store;
  const std::string bytes = kStore;
  const std::string temp = store.file + ".tmp";
  for (auto _ : state) {
    if (!WriteFloor(temp, store.file, bytes)) state.SkipWithError("floor write failed");
  }
}
BENCHMARK(BM_StoreWriteFloor)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
