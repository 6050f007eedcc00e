// The settings store as a host calls it (folder lookup, catalogue, INI engine)
// against the floor of the bare file work on the same store file.
#include <OstrelKeld/KeldModule.h>

#include "TempTree.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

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
  char buffer[4096];
  for (auto _ : state) {
    int fd = open(store.file.c_str(), O_RDONLY);
    ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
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
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
      state.SkipWithError("floor write failed");
    close(fd);
    rename(temp.c_str(), store.file.c_str());
  }
}
BENCHMARK(BM_StoreWriteFloor)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
