// The folder layout where only POSIX shows it: modes, a second user, a hard link,
// a rename across file systems, and a store written by a forked process.
#include "AsOtherUser.h"
#include "FormerSettingsFixture.h"

#include "platform/os/SharedAccessMode.h"
#include "platform/os/ShellFileOperation.h"

#include <OstrelKeld/KeldModule.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string S(const CString& text) { return text.GetString(); }

// The mode and default ACL a new shared folder gets.
bool HasSharedAccess(const std::string& folder) {
  // A path that does not open as a directory gives a negative descriptor, which counts as not
  // shared and never reaches HasSharedFolderAccess.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  bool shared = fd >= 0 && HasSharedFolderAccess(fd, nullptr);
  if (fd >= 0) close(fd);
  return shared;
}

}  // namespace

using Folders = TracedTree;

TEST_F(Folders, SharedFoldersAreOpenToAllWhileTheUsersOwnKeepTheUsersRights) {
  // The results are dropped because the calls matter for the folders they create, which the checks
  // below then look at.
  CKeldModule::GetVornSystemDir();
  CKeldModule::GetKeldFDir();
  CKeldModule::GetUserRootDir();
  for (const std::string& shared : {tree.Path(std::string("appdata/") + kCompany), tree.Path("appdata/WinVornSys"),
                                    tree.Path(std::string("common/") + kCompany + "/VornSys")}) {
    // The mode is compared exactly, so a umask of 022 left in force would show here as 0755.
    EXPECT_EQ(ModeOf(shared), 0777u) << shared;
    EXPECT_TRUE(HasSharedAccess(shared)) << shared;
  }
  EXPECT_EQ(ModeOf(tree.Path("documents/VORN")), 0755u);
}

TEST_F(Folders, CreatePathGivesEveryLevelSharedAccess) {
  CKeldModule module;
  // The path mixes both separators and doubles one; it must still come out as the three levels A,
  // A/B and A/B/C.
  CString path = (tree.Root() + "/A\\B//C/").c_str();
  module.CreatePath(path);
  for (const char* level : {"A", "A/B", "A/B/C"}) {
    EXPECT_EQ(ModeOf(tree.Path(level)), 0777u) << level;
    EXPECT_TRUE(HasSharedAccess(tree.Path(level))) << level;
  }
}

TEST_F(FormerSettings, MovedSettingsAreWritableByEveryUser) {
  // As an older version or an administrator's copy left them: only the owner may write.
  for (const char* file : {"BRK.keldf", "TSL.keldf", "sub/QLV.keldf"}) TempTree::WriteFile(Former(file), "[RootKey]\r\n");
  for (const std::string& folder : {Former(), Former("sub")}) fs::permissions(folder, fs::perms(0755));
  // This call performs the move, so the modes set above must be in place before it and the checks
  // must follow it.
  ASSERT_EQ(S(CKeldModule::GetKeldFDir()), New());
  for (const std::string& folder : {New(), New("sub")}) EXPECT_TRUE(HasSharedAccess(folder)) << folder;
  for (const char* file : {"BRK.keldf", "TSL.keldf", "sub/QLV.keldf"}) EXPECT_EQ(ModeOf(New(file)), 0666u) << file;
}

TEST_F(SettingsReads, ADeletedSettingsFolderIsMadeAgainWithSharedAccess) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  fs::remove_all(New());
  // The value went with the folder, so the read is empty. The same read makes the folder again,
  // which is why access is checked only afterwards.
  EXPECT_EQ(Read(), "");
  EXPECT_TRUE(HasSharedAccess(New()));
}

TEST_F(FormerSettings, AHardLinkToAFileElsewhereKeepsItsMode) {
  TempTree::WriteFile(tree.Path("private/key"), "not a setting");
  fs::permissions(tree.Path("private/key"), fs::perms(0600));
  fs::create_directories(Former());
  // Both names now lead to one inode, so a chmod through the moved name would also open
  // private/key to everyone. The mode is therefore checked through the outside name.
  fs::create_hard_link(tree.Path("private/key"), Former("KEY.keldf"));
  ClearTrace();
  CKeldModule::GetKeldFDir();
  EXPECT_EQ(ModeOf(tree.Path("private/key")), 0600u);
  EXPECT_EQ(Trace(), "Shared access could not be given to " + New("KEY.keldf") + ", error 5\r\n\r\n");
}

TEST_F(FormerSettings, AnotherUserMovesRootsFilesAndTracesTheModesItCannotShare) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  ASSERT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());  // the shared folders, as an administrator made them
  // The call above has already settled the new folder, so this file makes a former folder for the
  // second user to move.
  TempTree::WriteFile(Former("BRK.keldf"), "root's");
  fs::permissions(Former(), fs::perms(0777));
  // Moving a file needs write access to its folders, but changing its mode needs ownership. The
  // second user can therefore move root's file yet must leave it at 0644.
  fs::permissions(Former("BRK.keldf"), fs::perms(0644));
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(tree.Path("appdata"), fs::perms(0755));
  fs::permissions(tree.Path("documents"), fs::perms(0777));  // the trace's folder
  ClearTrace();
  // Only 0 passes: 1 means an empty path, 3 that the child could not change user, and -1 that it
  // did not start or exit normally.
  EXPECT_EQ(RunAsUser(kNobody, [] { return CKeldModule::GetKeldFDir().IsEmpty() ? 1 : 0; }), 0);
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "root's");
  EXPECT_FALSE(fs::exists(Former()));
  EXPECT_EQ(ModeOf(New("BRK.keldf")), 0644u);
  EXPECT_EQ(Trace(), "Shared access could not be given to " + New("BRK.keldf") + ", error 5\r\n\r\n");
}

namespace {
int RenameAcrossDevices(int, const char*, int, const char*, unsigned) {
  // EXDEV is the error a real rename gives between two file systems, so the move has to fall back
  // on copying without a second one being mounted.
  errno = EXDEV;
  return -1;
}
}  // namespace

TEST_F(FormerSettings, CopiesAcrossFileSystems) {
  TempTree::WriteFile(Former("BRK.keldf"), "brakvell");
  SetFileOperationRenameForTesting(RenameAcrossDevices);
  CString folder = CKeldModule::GetKeldFDir();
  // The replacement is process-wide, so it is taken out straight after the one call that needs it.
  SetFileOperationRenameForTesting(nullptr);
  EXPECT_EQ(S(folder), New());
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "brakvell");
  EXPECT_FALSE(fs::exists(Former()));
}

TEST_F(SettingsReads, AFileAnotherProcessCreatedIsRead) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Tessaloft32", "W0", "1"));  // the folder exists
  // The folder exists but holds no Brakvell value yet. This early miss matters: the last read must
  // find the new file in spite of it.
  EXPECT_EQ(Read(), "");
  pid_t child = fork();
  if (child == 0) {
    CKeldModule other;
    // _exit skips the destructors and exit handlers the child inherited, so the fixture's clean-up
    // runs only in the parent.
    _exit(other.SetRegistryTHISAPPExternal("Brakvell", "W0", "45000") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The status is 0 only for a normal exit with code 0, so the value was stored before the parent
  // reads again.
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Read(), "45000");
}
