// The per-application settings, as a host program uses them.
#include "SettingsStoreFixture.h"

TEST_F(SettingsStore, ValuesAreTrimmedAndCutTo259Characters) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "Pad", "   padded value \t "));
  EXPECT_EQ(Get("Brakvell", "Pad"), "padded value");
  std::string longValue(300, 'v');
  // The different first letter shows which end is cut: the result must be one a and 258 v's, not
  // 259 v's.
  longValue[0] = 'a';
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "Long", longValue.c_str()));
  EXPECT_EQ(Get("Brakvell", "Long"), longValue.substr(0, 259));
}

TEST_F(SettingsStore, AnEmptyValueRemovesTheKey) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "Check For Upgrade", "YES"));
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", ""));
  // A missing key and an empty value read alike through Get, so the file's text is searched to
  // prove the line is gone.
  EXPECT_EQ(TempTree::ReadFile(File("BRK")).find("W0"), std::string::npos);
  EXPECT_EQ(Get("Brakvell", "W0"), "");
  EXPECT_EQ(Get("Brakvell", "Check For Upgrade"), "YES");
}

TEST_F(SettingsStore, ApplicationsAreFoundIgnoringCaseAndKeptApart) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("BRAKVELL", "W0", "1"));
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("tessaloft32", "W0", "2"));
  EXPECT_EQ(Get("brakvell", "w0"), "1");  // keys ignore case too
  EXPECT_EQ(Get("Tessaloft32", "W0"), "2");
  EXPECT_TRUE(fs::exists(File("TSL")));

  EXPECT_EQ(Get("No Such Program", "W0"), "");
  EXPECT_FALSE(module.SetRegistryTHISAPPExternal("No Such Program", "W0", "3"));
  // The placeholder is a catalogue entry, but without a store name there is no file to write to.
  EXPECT_FALSE(module.SetRegistryTHISAPPExternal("<Select Software>", "W0", "3"));  // no store name
  int files = 0;
  for (auto& entry : fs::directory_iterator(Folder())) files += entry.path().extension() == ".keldf";
  // One file each for Brakvell and Tessaloft32; the refused writes added none.
  EXPECT_EQ(files, 2);
}

TEST_F(SettingsStore, ReadingCreatesNoFile) {
  EXPECT_EQ(Get("Brakvell", "W0"), "");
  EXPECT_FALSE(fs::exists(File("BRK")));
}

TEST_F(SettingsStore, PermissionCheckLeavesNoTestKey) {
  ASSERT_TRUE(module.KeldInit("Quendra32", nullptr));
  EXPECT_TRUE(module.CheckKeldFPermissions());
  // KeldInit alone makes no store file, so this one comes from the check, which leaves the file
  // behind but not its test key.
  EXPECT_TRUE(fs::exists(File("QND")));
  EXPECT_EQ(TempTree::ReadFile(File("QND")).find("Test"), std::string::npos);

  CKeldModule placeholder;
  ASSERT_TRUE(placeholder.KeldInit("Not In The Catalogue", nullptr));
  EXPECT_FALSE(placeholder.CheckKeldFPermissions());
}

// The running application's own reads and writes, reached through its upgrade
// preference: each object keeps to its current entry's file.
TEST_F(SettingsStore, RunningApplicationsKeepToTheirOwnFiles) {
  // The static application name is shared by these three objects and ends up as the placeholder's.
  // Reads and writes must go by each object's own entry, or the write through module would be
  // refused.
  CKeldModule other, placeholder;
  ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  ASSERT_TRUE(other.KeldInit("Tessaloft32", nullptr));
  ASSERT_TRUE(placeholder.KeldInit("Not In The Catalogue", nullptr));
  EXPECT_TRUE(module.SetCheckForUpgrade(true));
  EXPECT_TRUE(module.AutoCheckForUpgrade());
  EXPECT_FALSE(other.AutoCheckForUpgrade());
  EXPECT_FALSE(placeholder.SetCheckForUpgrade(true));  // no store name, whatever else is known
  EXPECT_FALSE(placeholder.AutoCheckForUpgrade());
  int files = 0;
  for (auto& entry : fs::directory_iterator(Folder())) files += entry.path().extension() == ".keldf";
  // The write through module made BRK.keldf. Reading through other found no value and made no file
  // for it.
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(fs::exists(File("BRK")));
}

TEST_F(SettingsStore, AStoreFileThatIsADirectoryFailsCleanly) {
  fs::create_directories(File("BRK"));
  EXPECT_FALSE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
  EXPECT_EQ(Get("Brakvell", "W0"), "");
  EXPECT_TRUE(fs::is_directory(File("BRK")));
}

TEST_F(SettingsStore, AnUnavailableFolderReadsEmptyAndRefusesWrites) {
  // Set after module was constructed, so the folder has to be looked up when the settings are
  // used. The path then names a plain file, and no folder can be made beneath it.
  setenv("KELD_COMMON_APPDATA", tree.Path("appdata/file").c_str(), 1);
  TempTree::WriteFile(tree.Path("appdata/file"), "not a folder");
  EXPECT_EQ(Get("Brakvell", "W0"), "");
  EXPECT_FALSE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
}

// A value hand-edited in quotes reads without them, as on Windows.
TEST_F(SettingsStore, QuotedValuesReadWithoutTheirQuotes) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
  // Covers both kinds of quote, a key in another case and blanks around the equals sign. Blanks
  // inside the quotes go too: ' 39814 ' loses its quotes and then its spaces, giving 39814.
  TempTree::WriteFile(File("BRK"), "[RootKey]\r\ncheck for upgrade = \"NO\"\r\nW0=' 39814 '\r\n");
  EXPECT_EQ(Get("Brakvell", "Check For Upgrade"), "NO");
  EXPECT_EQ(Get("Brakvell", "W0"), "39814");
}

