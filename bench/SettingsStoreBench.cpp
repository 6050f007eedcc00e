// The settings store as a host calls it (folder lookup, catalogue, INI engine)
// against the floor of the bare file work on the same store file: the last value
// of a 3- and a 30-key store read, one value written.
#include <OstrelKeld/KeldModule.h>

#include "FileFloor.h"
#include "TempTree.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Store {
  TempTree tree;
  CKeldModule module;
  std::string folder;
  std::string file;
  std::string text;
  explicit Store(int keys) : text(SettingsText(keys)) {
    module.SetRegistryTHISAPPExternal("Brakvell", "W0", "39814");  // folders and file exist
    folder = tree.Path("appdata/WinVornSys");
    file = folder + "/BRK.keldf";
    TempTree::WriteFile(file, text);
  }
};

void BM_StoreRead(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(store.module.GetRegistryTHISAPPExternal("Brakvell", "W0"));
  if (store.module.GetRegistryTHISAPPExternal("Brakvell", "W0") != "39814") state.SkipWithError("read the wrong value");
}
BENCHMARK(BM_StoreRead)->Arg(3)->Arg(30);

void BM_StoreReadFloor(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t n = ReadFloor(store.file);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_StoreReadFloor)->Arg(3)->Arg(30);

void BM_StoreWrite(benchmark::State& state) {
  Store store(3);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (!store.module.SetRegistryTHISAPPExternal("Brakvell", "W0", flip ? "39815" : "39814"))
      state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_StoreWrite)->UseRealTime();

void BM_StoreWriteFloor(benchmark::State& state) {
  Store store(3);
  const std::string temp = store.file + ".tmp";
  for (auto _ : state) {
    if (!WriteFloor(store.folder, temp, store.file, store.text)) state.SkipWithError("floor write failed");
  }
}
BENCHMARK(BM_StoreWriteFloor)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
