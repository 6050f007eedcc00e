// What the profile functions leave on a POSIX file system: modes, and "\\" in paths
// where it could be part of a name.
#include "platform/os/Profile.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProfilePosixFileTest : public ::testing::Test {
protected:
  std::string File() const { return m_tree.Path("appdata/app.ini"); }
  std::string Get(const char* section, const char* key) const {
    char buffer[260];
    KeldGetPrivateProfileString(section, key, "", buffer, sizeof buffer, File().c_str());
    return buffer;
  }

  TempTree m_tree;
};

// Ported hosts write "\\": the engine takes it for "/", never as part of a name.
TEST_F(ProfilePosixFileTest, BackslashesInThePathAreSeparators) {
  ASSERT_EQ(mkdir(m_tree.Path("appdata/bs").c_str(), 0777), 0);
  const std::string windowsStyle = m_tree.Path("appdata\\bs\\y.ini");
  ASSERT_TRUE(KeldWritePrivateProfileString("S", "K", "v", windowsStyle.c_str()));
  EXPECT_EQ(TempTree::ReadFile(m_tree.Path("appdata/bs/y.ini")), "[S]\r\nK=v\r\n");
  EXPECT_NE(access(m_tree.Path("appdata/bs\\y.ini").c_str(), F_OK), 0);
  char buffer[16];
  KeldGetPrivateProfileString("S", "K", "", buffer, sizeof buffer, windowsStyle.c_str());
  EXPECT_STREQ(buffer, "v");
}

TEST_F(ProfilePosixFileTest, PublishedFileIsSharedWhateverTheUmask) {
  ASSERT_EQ(chmod(m_tree.Path("appdata").c_str(), 0777), 0);  // a shared folder
  mode_t old = umask(077);
  ASSERT_TRUE(KeldWritePrivateProfileString("S", "K", "v", File().c_str()));
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
}

// An administrator's folder is not shared: its files stay writable by their owner only.
TEST_F(ProfilePosixFileTest, FilesOfAPrivateFolderKeepTheirOwnMode) {
  ASSERT_EQ(chmod(m_tree.Path("appdata").c_str(), 0755), 0);
  ASSERT_TRUE(KeldWritePrivateProfileString("S", "K", "v", File().c_str()));
  struct stat st;
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  ASSERT_EQ(chmod(File().c_str(), 0600), 0);
  ASSERT_TRUE(KeldWritePrivateProfileString("S", "K", "w", File().c_str()));
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Get("S", "K"), "w");
}

}  // namespace
