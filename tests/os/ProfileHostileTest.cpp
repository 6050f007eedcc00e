// Other local users against the shared store: one who holds the writers' lock,
// leftovers of killed writers, and files the second user may not write.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/posix/ProfileFile.h"

#include "SecondUserFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class ProfileHostileTest : public SecondUserFolder {
protected:
  ProfileHostileTest() : SecondUserFolder(0777) {}
};

// Any user may open the folder and flock it (and the file, which readers used to
// wait on). Writers give up after the bound with a code; readers never wait.
TEST_F(ProfileHostileTest, ALockHolderMakesWritesFailInTimeAndReadsGoOn) {
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "39814", File().c_str()));
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t holder = ForkAsNobody([&] {
    close(release[1]);
    int folder = open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
    int file = open(File().c_str(), O_RDONLY);
    if (folder < 0 || file < 0 || flock(folder, LOCK_EX) != 0 || flock(file, LOCK_EX) != 0) return 3;
    char c = 'h';
    if (write(held[1], &c, 1) != 1) return 4;
    (void)!read(release[0], &c, 1);  // until the test closes its end
    return 0;
  });
  close(held[1]);
  close(release[0]);
  char c;
  ASSERT_EQ(read(held[0], &c, 1), 1) << "the holder did not get the locks";

  for (const char* key : {"W0", "DEBUG"}) {
    auto start = Clock::now();
    EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", key, "1", File().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    long long waited = MsSince(start);
    EXPECT_GE(waited, kProfileLockWaitMs) << "gave up before the bound";
    EXPECT_LT(waited, 8000) << "waited far past the bound";
  }
  // The removal path of a section too, and the store never half-written.
  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", nullptr, nullptr, File().c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

  // Twenty reads that used to wait a second each.
  auto start = Clock::now();
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Get("W0"), "39814");
  EXPECT_LT(MsSince(start), 2000) << "reads waited on the holder's lock";

  close(release[1]);
  EXPECT_EQ(WaitForChild(holder), 0);
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "DEBUG", "FILE", File().c_str()));
  EXPECT_EQ(Get("DEBUG"), "FILE");
  EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"}) << "no lock file";
}

// Under the lock, temporary files of the engine's own pattern for this file are
// leftovers of killed writers: regular ones go, nothing else is touched.
TEST_F(ProfileHostileTest, LeftoverTemporariesAreRemovedUnderTheLock) {
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  const std::vector<std::string> stale = {".app.keldf.0123456789abcdef.tmp", ".app.keldf.fedcba9876543210.tmp",
                                          ".app.keldf.00000000000000ff.tmp"};
  for (const std::string& name : stale) TempTree::WriteFile(Folder() + "/" + name, "[RootKey]\r\nW0=old\r\n");
  // Another user's leftover, in a folder without the sticky bit, goes too.
  ASSERT_EQ(chown((Folder() + "/" + stale[2]).c_str(), kNobody, kNobody), 0);
  const std::set<std::string> kept = {
      "app.keldf",
      ".app.keldf.aaaaaaaaaaaaaaaa.tmp",    // a symlink of the pattern
      ".app.keldf.bbbbbbbbbbbbbbbb.tmp",    // a folder of the pattern
      ".other.keldf.0123456789abcdef.tmp",  // another file's
      ".app.keldf.0123456789abcdeg.tmp",    // not hex
      ".app.keldf.0123456789abcde.tmp",     // too short
      "app.keldf.0123456789abcdef.tmp",     // no leading dot
      "notes.txt",
  };
  ASSERT_EQ(symlink(File().c_str(), (Folder() + "/.app.keldf.aaaaaaaaaaaaaaaa.tmp").c_str()), 0);
  fs::create_directory(Folder() + "/.app.keldf.bbbbbbbbbbbbbbbb.tmp");
  for (const std::string& name : kept)
    if (!fs::exists(fs::symlink_status(Folder() + "/" + name))) TempTree::WriteFile(Folder() + "/" + name, "x");

  // As the second user, so that the removal works for everyone's writes.
  ASSERT_EQ(RunAsNobody([&] { return KeldWritePrivateProfileString("RootKey", "W0", "2", File().c_str()) ? 0 : 1; }), 0);
  EXPECT_EQ(Entries(), kept);
  EXPECT_EQ(Get("W0"), "2");
}

// A file the second user may not write is refused with access denied, whatever the
// folder would allow, and stays exactly as it was.
TEST_F(ProfileHostileTest, FilesTheUserMayNotWriteAreNotReplaced) {
  for (mode_t mode : {0444, 0644, 0640, 0600}) {
    SCOPED_TRACE(mode);
    TempTree::WriteFile(File(), "[RootKey]\r\nW0=1\r\n");
    ASSERT_EQ(chmod(File().c_str(), mode), 0);
    struct stat before;
    ASSERT_EQ(stat(File().c_str(), &before), 0);
    int code = RunAsNobody([&] {
      if (KeldWritePrivateProfileString("RootKey", "W0", "2", File().c_str())) return 0;
      return GetLastError() == ERROR_ACCESS_DENIED ? 5 : 1;
    });
    EXPECT_EQ(code, 5);
    struct stat after;
    ASSERT_EQ(stat(File().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(TempTree::ReadFile(File()), "[RootKey]\r\nW0=1\r\n");
  }
  // The same user may write a file that is open to everyone.
  ASSERT_EQ(chmod(File().c_str(), 0666), 0);
  EXPECT_EQ(RunAsNobody([&] { return KeldWritePrivateProfileString("RootKey", "W0", "3", File().c_str()) ? 0 : 1; }), 0);
  EXPECT_EQ(Get("W0"), "3");
}

// A second name of another user's file, planted in the shared folder: neither
// republished nor written through, in either path.
TEST_F(ProfileHostileTest, HardLinksAreRefusedInBothPaths) {
  const std::string secret = Folder() + "/rootfile";
  for (mode_t folderMode : {0777, 01777}) {
    SCOPED_TRACE(folderMode);
    chmod(Folder().c_str(), folderMode);
    fs::remove(File());
    fs::remove(secret);
    TempTree::WriteFile(secret, "[RootKey]\r\nW0=secret\r\n");
    chmod(secret.c_str(), 0666);
    ASSERT_EQ(link(secret.c_str(), File().c_str()), 0);
    int code = RunAsNobody([&] {
      if (KeldWritePrivateProfileString("RootKey", "W0", "2", File().c_str())) return 0;
      return GetLastError() == ERROR_ACCESS_DENIED ? 5 : 1;
    });
    EXPECT_EQ(code, 5);
    EXPECT_EQ(TempTree::ReadFile(secret), "[RootKey]\r\nW0=secret\r\n");
    struct stat st;
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u) << "not replaced by a fresh copy";
  }
}

}  // namespace
