// The per-application settings, as a host program uses them.
#include "TempTree.h"

#include <OstrelKeld/OstrelKeld.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class SettingsStore : public ::testing::Test {
protected:
  std::string Folder() const { return tree.Path("appdata/WinVornSys/"); }
  std::string File(const char* store) const { return Folder() + store + ".keldf"; }
  std::string Get(const char* app, const char* key) { return module.GetRegistryTHISAPPExternal(app, key).GetString(); }

  TempTree tree;
  CKeldModule module;
};

}  // namespace

TEST_F(SettingsStore, FirstWriteCreatesFolderAndSharedFile) {
  mode_t old = umask(077);
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  umask(old);
  EXPECT_EQ((fs::status(File("BRK")).permissions() & fs::perms::all), fs::perms(0666));
  EXPECT_EQ((fs::status(Folder()).permissions() & fs::perms::all), fs::perms(0777));
  std::string text = TempTree::ReadFile(File("BRK"));
  EXPECT_NE(text.find("[RootKey]\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("W0=44000\r\n"), std::string::npos) << text;
  EXPECT_EQ(Get("Brakvell", "W0"), "44000");
}

TEST_F(SettingsStore, ValuesAreTrimmedAndCutTo259Characters) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "Pad", "   padded value \t "));
  EXPECT_EQ(Get("Brakvell", "Pad"), "padded value");
  std::string longValue(300, 'v');
  longValue[0] = 'a';
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "Long", longValue.c_str()));
  EXPECT_EQ(Get("Brakvell", "Long"), longValue.substr(0, 259));
}

TEST_F(SettingsStore, AnEmptyValueRemovesTheKey) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "Check For Upgrade", "YES"));
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", ""));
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
  EXPECT_FALSE(module.SetRegistryTHISAPPExternal("<Select Software>", "W0", "3"));  // no store name
  int files = 0;
  for (auto& entry : fs::directory_iterator(Folder())) files += entry.path().extension() == ".keldf";
  EXPECT_EQ(files, 2);
}

TEST_F(SettingsStore, ReadingCreatesNoFile) {
  EXPECT_EQ(Get("Brakvell", "W0"), "");
  EXPECT_FALSE(fs::exists(File("BRK")));
}

TEST_F(SettingsStore, PermissionCheckLeavesNoTestKey) {
  ASSERT_TRUE(module.KeldInit("Quendra32", nullptr));
  EXPECT_TRUE(module.CheckKeldFPermissions());
  EXPECT_TRUE(fs::exists(File("QND")));
  EXPECT_EQ(TempTree::ReadFile(File("QND")).find("Test"), std::string::npos);

  CKeldModule placeholder;
  ASSERT_TRUE(placeholder.KeldInit("Not In The Catalogue", nullptr));
  EXPECT_FALSE(placeholder.CheckKeldFPermissions());
}

// The running application's own reads and writes, reached through its upgrade
// preference: each object keeps to its current entry's file.
TEST_F(SettingsStore, RunningApplicationsKeepToTheirOwnFiles) {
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
  setenv("KELD_COMMON_APPDATA", tree.Path("appdata/file").c_str(), 1);
  TempTree::WriteFile(tree.Path("appdata/file"), "not a folder");
  EXPECT_EQ(Get("Brakvell", "W0"), "");
  EXPECT_FALSE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
}

// A value hand-edited in quotes reads without them, as on Windows.
TEST_F(SettingsStore, QuotedValuesReadWithoutTheirQuotes) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
  TempTree::WriteFile(File("BRK"), "[RootKey]\r\ncheck for upgrade = \"NO\"\r\nW0=' 39814 '\r\n");
  EXPECT_EQ(Get("Brakvell", "Check For Upgrade"), "NO");
  EXPECT_EQ(Get("Brakvell", "W0"), "39814");
}

// The settings folder is open to everyone, but the file is read-only or another
// user's: the second user's check answers false and the file stays as it was.
TEST_F(SettingsStore, PermissionCheckFailsForAFileTheUserMayNotWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
  ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(Folder(), fs::perms(0777));
  for (unsigned mode : {0444u, 0644u}) {
    fs::permissions(File("BRK"), fs::perms(mode));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      _exit(module.CheckKeldFPermissions() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << std::oct << mode;
    struct stat st;
    ASSERT_EQ(stat(File("BRK").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(Get("Brakvell", "W0"), "1");
  }
}

// A settings folder that this user may not write: the check runs as another user.
TEST_F(SettingsStore, PermissionCheckFailsWhereTheUserMayNotWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));  // folder and file exist
  ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(Folder(), fs::perms(0755));
  fs::permissions(File("BRK"), fs::perms(0644));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    bool writable = module.CheckKeldFPermissions();
    bool written = module.SetRegistryTHISAPPExternal("Brakvell", "W0", "2");
    _exit(!writable && !written && Get("Brakvell", "W0") == "1" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Get("Brakvell", "W0"), "1");
}
