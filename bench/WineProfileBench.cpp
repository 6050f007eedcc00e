// The profile engine under Wine against Wine's own profile functions on the same
// file, in one program: the last value of a 3-, 30-, 1000- and 10,000-key file read with
// KeldGetPrivateProfileString and with GetPrivateProfileStringA, one value written
// with KeldWritePrivateProfileString and with WritePrivateProfileStringA. Beside it
// the settings store as a host calls it (CKeldModule: folder lookup, catalogue,
// engine) against the same system functions on the store's own file. After the runs
// it prints each pair's ratio (engine or facade time / system time, fastest
// repetition).
#include <OstrelKeld/KeldModule.h>

#include "platform/os/Profile.h"

#include "SettingsText.h"
#include "TempTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

using ReadFunction = DWORD (*)(const char*, const char*, const char*, char*, DWORD, const char*);
using WriteFunction = BOOL (*)(const char*, const char*, const char*, const char*);

DWORD SystemRead(const char* s, const char* k, const char* d, char* b, DWORD n, const char* f) {
  return GetPrivateProfileStringA(s, k, d, b, n, f);
}
BOOL SystemWrite(const char* s, const char* k, const char* v, const char* f) {
  return WritePrivateProfileStringA(s, k, v, f);
}

struct Store {
  TempTree tree;
  std::string file = tree.Path("appdata\\app.keldf");
  explicit Store(int keys) { TempTree::WriteFile(file, SettingsText(keys)); }
};

void Read(benchmark::State& state, ReadFunction read) {
  Store store(static_cast<int>(state.range(0)));
  char buffer[260] = {};
  for (auto _ : state) {
    DWORD n = read("RootKey", "W0", "", buffer, sizeof buffer, store.file.c_str());
    benchmark::DoNotOptimize(n);
  }
  if (std::string(buffer) != "39814") state.SkipWithError("read the wrong value");
}

// Two values of one length, so every write changes the file and keeps its size.
void Write(benchmark::State& state, WriteFunction write) {
  Store store(3);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (!write("RootKey", "W0", flip ? "39815" : "39814", store.file.c_str())) state.SkipWithError("write failed");
  }
}

// The store file of a 3- or 30-key application, made by the facade's first write so
// its folders exist, then filled.
struct FacadeStore {
  TempTree tree;
  CKeldModule module;
  std::string file = tree.Path("appdata\\WinVornSys\\BRK.keldf");
  explicit FacadeStore(int keys) {
    module.SetRegistryTHISAPPExternal("Brakvell", "W0", "39814");
    TempTree::WriteFile(file, SettingsText(keys));
  }
};

void StoreRead(benchmark::State& state, bool facade) {
  FacadeStore store(static_cast<int>(state.range(0)));
  char buffer[260] = {};
  for (auto _ : state) {
    if (facade) {
      benchmark::DoNotOptimize(store.module.GetRegistryTHISAPPExternal("Brakvell", "W0"));
    } else {
      DWORD n = SystemRead("RootKey", "W0", "", buffer, sizeof buffer, store.file.c_str());
      benchmark::DoNotOptimize(n);
    }
  }
  const std::string value = facade ? std::string(store.module.GetRegistryTHISAPPExternal("Brakvell", "W0"))
                                   : std::string(buffer);
  if (value != "39814") state.SkipWithError("read the wrong value");
}

void StoreWrite(benchmark::State& state, bool facade) {
  FacadeStore store(3);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const char* value = flip ? "39815" : "39814";
    const bool written = facade ? store.module.SetRegistryTHISAPPExternal("Brakvell", "W0", value)
                                : SystemWrite("RootKey", "W0", value, store.file.c_str());
    if (!written) state.SkipWithError("write failed");
  }
}

BENCHMARK_CAPTURE(Read, engine, KeldGetPrivateProfileString)->Arg(3)->Arg(30)->Arg(1000)->Arg(10000)
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Read, system, SystemRead)->Arg(3)->Arg(30)->Arg(1000)->Arg(10000)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Write, engine, KeldWritePrivateProfileString)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(Write, system, SystemWrite)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(StoreRead, facade, true)->Arg(3)->Arg(30)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(StoreRead, system, false)->Arg(3)->Arg(30)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(StoreWrite, facade, true)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(StoreWrite, system, false)->UseRealTime()->ComputeStatistics("min", Fastest);

// Keeps each run's time (the "min" statistic where there are repetitions) and
// prints engine/system and facade/system for every pair after the console's own table.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "min") continue;
      std::string name = run.run_name.str();
      if (!aggregate && m_times.count(name)) continue;
      m_times[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nengine or facade / system (under Wine):\n");
    for (const auto& [name, time] : m_times) {
      size_t at = name.find("/engine");
      if (at == std::string::npos) at = name.find("/facade");
      if (at == std::string::npos) continue;
      std::string other = name;
      other.replace(at, 7, "/system");
      auto system = m_times.find(other);
      if (system != m_times.end() && system->second > 0)
        std::printf("  %-28s %8.2f\n", name.c_str(), time / system->second);
    }
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
