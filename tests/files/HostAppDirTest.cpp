// Linked against the shared library as a host is, so that the library's file lies
// in another folder than the program's: the settings accesses must not make the
// program folder point at the library.
#include "ProgramFolder.h"
#include "TempTree.h"

#include <OstrelKeld/OstrelKeld.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(HostProgramFolder, StaysTheHostsAcrossSettingsAccesses) {
  TempTree tree;
  const std::string host = ProgramFolder();
  // A former settings folder, so that the one-time move runs too.
  TempTree::WriteFile(tree.Path("appdata/VORN Ostrel Redevizedo Inc/KeldF/BRK.keldf"), "[RootKey]\r\nW0=1\r\n");

  CKeldModule module;
  ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  ASSERT_EQ(CKeldModule::GetAppDir(), host.c_str());
  ASSERT_FALSE(fs::equivalent(CKeldModule::GetAppDir().GetString(), fs::path(KELD_LIBRARY_FILE).parent_path()));

  EXPECT_EQ(module.GetRegistryTHISAPPExternal("Brakvell", "W0"), "1");
  EXPECT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "2"));
  EXPECT_TRUE(module.CheckKeldFPermissions());
  EXPECT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());
  module.CheckForOldKeldFFiles(CKeldModule::GetKeldFDir());
  EXPECT_EQ(CKeldModule::GetAppDir(), host.c_str());
  EXPECT_EQ(CKeldModule::GetOstrelDefaultFile().Left(static_cast<int>(host.size())), host.c_str());
}
