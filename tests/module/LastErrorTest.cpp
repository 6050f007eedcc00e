// The reason of a failed settings write, as a host reads it.
#include "LastErrorFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

TEST_F(LastErrorTest, AReadOnlyFileRefusesWithAccessDenied) {
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ExpectEachFailsWith(5);
  fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(module.GetRegistryTHISAPPExternal("Brakvell", "W0"), "1");
}

TEST_F(LastErrorTest, AFileOverTheSizeCapRefusesWithFileTooLarge) {
  TempTree::WriteFile(File(), "[RootKey]\r\nW0=1\r\n" + std::string(1 << 20, ';'));
  ExpectEachFailsWith(223);
  EXPECT_EQ(fs::file_size(File()), (1u << 20) + 17);
}

TEST_F(LastErrorTest, AnApplicationWithoutSettingsIsAnInvalidParameter) {
  CKeldModule placeholder;
  ASSERT_TRUE(placeholder.KeldInit("Not In The Catalogue", nullptr));
  CKeldModule uninitialised;
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"unknown name", [this] { return module.SetRegistryTHISAPPExternal("No Such Program", "W0", "2"); }},
      {"placeholder's name", [this] { return module.SetLogModesExternal("<Select Software>", true, true); }},
      {"placeholder's own", [&] { return placeholder.SetCheckForUpgrade(true); }},
      {"before KeldInit", [&] { return uninitialised.CheckKeldFPermissions(); }},
  };
  for (const auto& [name, write] : calls) {
    SetLastError(0);
    EXPECT_FALSE(write()) << name;
    EXPECT_EQ(GetLastError(), 87u) << name;
  }
}
