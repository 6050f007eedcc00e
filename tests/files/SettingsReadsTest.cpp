// Settings reads that find the former settings folder move it, whether or not the
// store's own file opens.
#include "FormerSettingsFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

TEST_F(SettingsReads, AFormerFolderAppearingBetweenTwoReadsIsMovedOnTheNext) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  ASSERT_EQ(Read(), "44000");
  // The store's own file opens, yet the former folder's files move on this read.
  TempTree::WriteFile(Former("TSL.keldf"), "[RootKey]\r\nW0=41000\r\n");
  EXPECT_EQ(Read(), "44000");
  EXPECT_FALSE(fs::exists(Former()));
  EXPECT_EQ(std::string(module.GetRegistryTHISAPPExternal("Tessaloft32", "W0").GetString()), "41000");
}

TEST_F(SettingsReads, AFormerFolderHoldingTheStoreIsReadFromItsNewPlace) {
  TempTree::WriteFile(Former("BRK.keldf"), "[RootKey]\r\nW0=40000\r\n");
  EXPECT_EQ(Read(), "40000");
  EXPECT_FALSE(fs::exists(Former()));
  EXPECT_TRUE(fs::exists(New("BRK.keldf")));
}
