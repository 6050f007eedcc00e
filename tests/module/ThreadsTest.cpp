// Worker threads of a host, each with a CKeldModule of its own, initialise and use
// the library while the others do the same.
#include <OstrelKeld/KeldModule.h>

#include "TempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kNames[] = {"Brakvell", "Tessaloft32", "Quendra32", "Keld Test Bench"};
constexpr int kThreads = 8;
constexpr int kRounds = 20;

}  // namespace

TEST(Threads, ModulesOfSeveralThreadsInitialiseAndReadTogether) {
  TempTree tree;
  {
    CKeldModule setup;
    // Traced to a file, so that trace writes meet the initialisations too.
    for (const char* name : kNames) ASSERT_TRUE(setup.SetLogModesExternal(name, true, false));
  }
  const std::set<std::string> names(std::begin(kNames), std::end(kNames));
  std::atomic<int> faults{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      CKeldModule module;
      const char* name = kNames[t % 4];
      const std::string key = "Thread" + std::to_string(t);
      for (int round = 0; round < kRounds; ++round) {
        if (!module.KeldInit(name, nullptr)) ++faults;
        // Another thread's KeldInit may have won: any of the names, never a torn one.
        if (!names.count(CKeldModule::GetAppName().GetString())) ++faults;
        if (CKeldModule::GetAppDir().IsEmpty()) ++faults;
        const std::string value = std::to_string(round);
        if (!module.SetRegistryTHISAPPExternal(name, key.c_str(), value.c_str())) ++faults;
        if (module.GetRegistryTHISAPPExternal(name, key.c_str()) != value.c_str()) ++faults;
        CKeldModule::SpecialDebugLogToFile(("round of " + key).c_str());
        if (module.GetLogFilenameExternal(name).IsEmpty()) ++faults;
      }
      module.Close();
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults, 0);

  // Every thread's last value stayed in its application's file.
  CKeldModule reader;
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(reader.GetRegistryTHISAPPExternal(kNames[t % 4], ("Thread" + std::to_string(t)).c_str()),
              std::to_string(kRounds - 1).c_str());
}
