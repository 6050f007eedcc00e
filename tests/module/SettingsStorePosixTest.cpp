// The settings store's POSIX modes and owners: the shared file's mode whatever the
// umask, and the permission check run as a second user.
#include "SettingsStoreFixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
