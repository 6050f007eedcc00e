// What the profile functions leave on a POSIX file system: modes, "\\" in paths
// where it could be part of a name, and the memory they need.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/ProfileStorage.h"

#include "NobodyChild.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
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

// The address space this process has mapped, in bytes.
rlim_t MappedBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
  return 0;
}

// A file of many short lines is worked on in little more memory than its size: a
// write that would take it past the cap is refused for its size (as with plenty of
// memory), not for want of memory, with 16 MiB more than the process has.
TEST_F(ProfilePosixFileTest, FilesOfManyShortLinesNeedLittleMoreMemoryThanTheirSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer maps address space of its own";
#endif
  std::string lineFeeds(static_cast<size_t>(kMaxProfileFileSize), '\n');
  std::string keys = "[RootKey]\n";
  while (keys.size() + 3 <= static_cast<size_t>(kMaxProfileFileSize)) keys += "a=\n";
  const char* file = nullptr;
  struct Case {
    const char* what;
    const std::string& text;
    std::function<BOOL()> write;
  } cases[] = {
      {"a value into bare line feeds", lineFeeds, [&] { return KeldWritePrivateProfileString("S", "K", "v", file); }},
      {"a section into bare line feeds", lineFeeds,
       [&] { return KeldWritePrivateProfileSection("S", "K=v\0", file); }},
      {"a value into one-letter keys", keys, [&] { return KeldWritePrivateProfileString("RootKey", "b", "v", file); }},
  };
  const std::string path = File();
  file = path.c_str();
  for (const Case& c : cases) {
    TempTree::WriteFile(path, c.text);
    const pid_t child = fork();
    if (child == 0) {
      // The limit is the child's alone.
      const rlimit limit{MappedBytes() + (16u << 20), RLIM_INFINITY};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
      if (c.write()) _exit(101);
      _exit(GetLastError() == ERROR_FILE_TOO_LARGE ? 0 : static_cast<int>(GetLastError() & 0x7F));
    }
    const int exit = WaitForChild(child);
    EXPECT_EQ(exit, 0) << c.what << " (ERROR_NOT_ENOUGH_MEMORY is 8)";
    EXPECT_TRUE(TempTree::ReadFile(path) == c.text) << c.what << ": changed";
  }
}

}  // namespace
