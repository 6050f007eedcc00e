// The settings calls a host makes, each of them made to fail, and the reason the
// host reads afterwards with GetLastError.
#ifndef KELD_TESTS_MODULE_LASTERRORFIXTURE_H
#define KELD_TESTS_MODULE_LASTERRORFIXTURE_H

#include "TempTree.h"

#include <OstrelKeld/LastError.h>
#include <OstrelKeld/OstrelKeld.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class LastErrorTest : public ::testing::Test {
protected:
  struct Call {
    const char* name;
    std::function<bool()> write;
  };

  void SetUp() override {
    ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
    ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));  // folder and file exist
  }

  std::string File() const { return tree.Path("appdata/WinVornSys/BRK.keldf"); }

  // Every public call that writes the running application's settings file.
  std::vector<Call> SettingsWrites() {
    const CString file = File().c_str();
    return {
        {"SetRegistryTHISAPPExternal", [this] { return module.SetRegistryTHISAPPExternal("Brakvell", "W0", "2"); }},
        {"SetLogModesExternal", [this] { return module.SetLogModesExternal("Brakvell", true, false); }},
        {"SetCheckForUpgradeExternal", [this] { return module.SetCheckForUpgradeExternal(true, "Brakvell"); }},
        {"SetCheckForUpgrade", [this] { return module.SetCheckForUpgrade(true); }},
        {"CheckKeldFPermissions", [this] { return module.CheckKeldFPermissions(); }},
        {"CreateAndWritePrivateProfileString",
         [this, file] { return module.CreateAndWritePrivateProfileString("RootKey", "W0", "2", file); }},
        {"CreateAndWritePrivateProfileSection",
         [this, file] { return module.CreateAndWritePrivateProfileSection("RootKey", "W0=2", file); }},
    };
  }

  // Each call fails, and leaves code for the host, whatever the thread held before.
  void ExpectEachFailsWith(DWORD code) {
    for (const Call& call : SettingsWrites()) {
      SetLastError(0);
      EXPECT_FALSE(call.write()) << call.name;
      EXPECT_EQ(GetLastError(), code) << call.name;
    }
  }

  TempTree tree;
  CKeldModule module;
};

#endif
