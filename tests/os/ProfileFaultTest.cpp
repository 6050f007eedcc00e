// Writes that fail at each step, and files in the shared folder that are not what
// they should be: the write reports false with the error, and the old file stays.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/posix/ProfileFile.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The comment line and the second key are there so that comparing the whole text shows a loss
// outside W0, the entry being written.
const char kOld[] = "[RootKey]\r\n; kept\r\nW0=39814\r\nDEBUG=FILE\r\n";

// Which step fails, how, and on which call of it.
struct Injection {
  // Compared by text in Hit; a name that no hook asks for, such as "none", lets all calls through.
  const char* step;
  int error;
  DWORD expected;
};

// The hooks have the signatures of the calls they replace, with no room for context, so the row in
// force reaches them through this global.
Injection g_injection;
// Counts calls of Write while its step is the failing one; it must be zero before each row, or the
// partial write is skipped.
int g_calls;

bool Hit(const char* step) { return std::string(g_injection.step) == step; }

int OpenTemp(int dirFd, const char* name, int flags, mode_t mode) {
  if (Hit("open")) {
    errno = g_injection.error;
    return -1;
  }
  return SystemProfileFileCalls().openTemp(dirFd, name, flags, mode);
}
ssize_t Write(int fd, const void* data, size_t size) {
  // The first write goes through in part, as a disk filling up does.
  if (Hit("write")) {
    // A 100-byte request puts 50 bytes and returns 50; the next call fails with the row's error.
    // The failure thus comes after some data has gone out. A one-byte request fails at once, since
    // half of it would be zero bytes.
    if (g_calls++ == 0 && size > 1) return SystemProfileFileCalls().write(fd, data, size / 2);
    errno = g_injection.error;
    return -1;
  }
  return SystemProfileFileCalls().write(fd, data, size);
}
int Fsync(int fd) {
  if (Hit("fsync")) {
    errno = g_injection.error;
    return -1;
  }
  return SystemProfileFileCalls().fsync(fd);
}
int Rename(int dirFd, const char* from, const char* to) {
  if (Hit("rename")) {
    errno = g_injection.error;
    return -1;
  }
  return SystemProfileFileCalls().rename(dirFd, from, to);
}

class ProfileFaultTest : public ::testing::Test {
protected:
  // The replaced calls outlive a test object, so they are put back here, which also runs after a
  // failed ASSERT.
  void TearDown() override { SetProfileFileCalls(SystemProfileFileCalls()); }
  std::string Folder() const { return m_tree.Path("appdata"); }
  std::string File() const { return m_tree.Path("appdata/app.keldf"); }
  std::string Get(const std::string& file, const char* key) const {
    char buffer[260];
    // "dflt" coming back means that no value was found, which tells a missing entry from an empty
    // one.
    KeldGetPrivateProfileString("RootKey", key, "dflt", buffer, sizeof buffer, file.c_str());
    return buffer;
  }
  // Files of the folder other than the store: leftovers of a write.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      std::string name = entry.path().filename().string();
      if (name != "app.keldf") names.push_back(name);
    }
    return names;
  }

  TempTree m_tree;
};

TEST_F(ProfileFaultTest, FailureAtEachStepLeavesTheOldFileWhole) {
  // Different causes may share a code: ENOSPC and EDQUOT both have to come out as ERROR_DISK_FULL.
  const Injection table[] = {
      {"open", EACCES, ERROR_ACCESS_DENIED}, {"open", ENOSPC, ERROR_DISK_FULL},
      {"write", ENOSPC, ERROR_DISK_FULL},    {"write", EIO, ERROR_GEN_FAILURE},
      {"fsync", EIO, ERROR_GEN_FAILURE},     {"fsync", EDQUOT, ERROR_DISK_FULL},
      {"rename", EACCES, ERROR_ACCESS_DENIED}, {"rename", EROFS, ERROR_WRITE_PROTECT},
  };
  SetProfileFileCalls({OpenTemp, Write, Fsync, Rename});
  for (const Injection& row : table) {
    SCOPED_TRACE(std::string(row.step) + " " + strerror(row.error));
    TempTree::WriteFile(File(), kOld);
    g_injection = row;
    g_calls = 0;
    // Cleared so that a code left by the previous row cannot pass for this one's.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", std::string(10000, 'x').c_str(), File().c_str()));
    EXPECT_EQ(GetLastError(), row.expected);
    EXPECT_EQ(TempTree::ReadFile(File()), kOld);
    EXPECT_EQ(Get(File(), "W0"), "39814");
    EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
  }
  // With the calls back, the same write goes through.
  g_injection = {"none", 0, 0};
  // The hooks are still installed here; with the step "none" they only forward to the system
  // calls.
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  EXPECT_EQ(Get(File(), "W0"), "1");
  EXPECT_EQ(Get(File(), "DEBUG"), "FILE");
}

TEST_F(ProfileFaultTest, SymlinkInPlaceOfTheFileIsNeitherReadNorWrittenThrough) {
  std::string target = m_tree.Path("home/elsewhere.ini");
  TempTree::WriteFile(target, "[RootKey]\r\nW0=secret\r\n");
  ASSERT_EQ(symlink(target.c_str(), File().c_str()), 0);

  EXPECT_EQ(Get(File(), "W0"), "dflt");
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "DEBUG", "POPUP", File().c_str()));

  struct stat st;
  // lstat looks at the entry itself; stat would follow a link and report a regular file either
  // way.
  ASSERT_EQ(lstat(File().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself was replaced";
  // W0 is absent, which shows that the new file was not built from the link's target.
  EXPECT_EQ(TempTree::ReadFile(File()), "[RootKey]\r\nDEBUG=POPUP\r\n");
  EXPECT_EQ(TempTree::ReadFile(target), "[RootKey]\r\nW0=secret\r\n");
}

// The lock is the folder's own: whatever stands where a lock file used to be is
// neither used nor made, and writes go on.
TEST_F(ProfileFaultTest, NothingPlantedAtTheOldLockPathStopsWrites) {
  // The target is never created by the test, so its existence later would mean that something
  // opened the link and created a file through it.
  const std::string lockPath = File() + ".lock", target = m_tree.Path("home/planted");
  struct Plant {
    const char* what;
    // Returns 0 on success, or -1 with errno set, which the loop reads straight after the call.
    std::function<int()> make;
  } plants[] = {
      {"symlink", [&] { return symlink(target.c_str(), lockPath.c_str()); }},
      {"fifo", [&] { return mkfifo(lockPath.c_str(), 0666); }},
      {"folder", [&] { return mkdir(lockPath.c_str(), 0777); }},
      {"device node", [&] { return mknod(lockPath.c_str(), S_IFCHR | 0666, makedev(1, 3)); }},
      {"nothing", [] { return 0; }},
  };
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.what);
    // The previous plant may be a folder, hence remove_all; for a symlink it removes the link and
    // not the target.
    fs::remove_all(lockPath);
    TempTree::WriteFile(File(), kOld);
    if (plant.make() != 0) {
      // Only root may make a device node; every other plant works for any user.
      EXPECT_TRUE(errno == EPERM && std::string(plant.what) == "device node") << strerror(errno);
      continue;
    }
    EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
    EXPECT_EQ(Get(File(), "W0"), "1");
    EXPECT_FALSE(fs::exists(target)) << "nothing created through the link";
    // The planted entry stays as it was; no lock file is made in its place.
    std::vector<std::string> expected;
    if (std::string(plant.what) != "nothing") expected.push_back("app.keldf.lock");
    EXPECT_EQ(Leftovers(), expected);
  }
}

TEST_F(ProfileFaultTest, StorePathThatIsAFolderReadsEmptyAndRefusesWrites) {
  fs::create_directory(File());
  EXPECT_EQ(Get(File(), "W0"), "dflt");
  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_directory(File()));
  // A path ending in a slash names the folder and no file in it, so this write has to fail as
  // well.
  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", "1", (Folder() + "/").c_str()));
}

TEST_F(ProfileFaultTest, MissingFolderIsPathNotFound) {
  std::string file = m_tree.Path("appdata/none/app.keldf");
  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", "1", file.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // The write must not create the missing folder on its way to failing.
  EXPECT_FALSE(fs::exists(m_tree.Path("appdata/none")));
}

TEST_F(ProfileFaultTest, KeepsTheOldFilesAcl) {
  TempTree::WriteFile(File(), kOld);
  ASSERT_EQ(chmod(Folder().c_str(), 0777), 0);  // a shared folder
  acl_t acl = acl_from_text("u::rw-,u:65534:rw-,g::r--,m::rw-,o::r--");
  ASSERT_NE(acl, nullptr);
  if (acl_set_file(File().c_str(), ACL_TYPE_ACCESS, acl) != 0) {
    acl_free(acl);
    GTEST_SKIP() << "the temporary folder's file system has no POSIX ACLs";
  }
  acl_free(acl);
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "2", File().c_str()));

  acl_t copied = acl_get_file(File().c_str(), ACL_TYPE_ACCESS);
  ASSERT_NE(copied, nullptr);
  char* text = acl_to_any_text(copied, nullptr, ',', 0);
  EXPECT_NE(std::string(text).find("user:nobody:rw-"), std::string::npos) << text;
  acl_free(text);
  acl_free(copied);
  struct stat st;
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u) << "the mode it had, in a shared folder too";
}

// A real full disk: a small tmpfs, filled up.
TEST_F(ProfileFaultTest, FullDiskLeavesTheOldFileWhole) {
  std::string mountPoint = m_tree.Path("small");
  fs::create_directory(mountPoint);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << strerror(errno) << ")";
  std::string file = mountPoint + "/app.keldf";
  TempTree::WriteFile(file, kOld);
  // 40 of the 64 KiB are taken, leaving at most 24: too little for a new copy with a 48 KiB value,
  // enough for the short one written at the end.
  TempTree::WriteFile(mountPoint + "/filler", std::string(40 * 1024, 'f'));

  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", std::string(48 * 1024, 'x').c_str(), file.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(TempTree::ReadFile(file), kOld);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(mountPoint)) ++entries;
  // A third entry would be a partial copy left behind, still using up the space that the next
  // write needs.
  EXPECT_EQ(entries, 2u) << "store and filler only";
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "small", file.c_str())) << "room for a small one";
  EXPECT_EQ(Get(file, "W0"), "small");
  // The checks since the mount are EXPECTs, so a failed one still gets here. MNT_DETACH takes the
  // mount out of the tree even if something on it is still in use.
  umount2(mountPoint.c_str(), MNT_DETACH);
}

}  // namespace
