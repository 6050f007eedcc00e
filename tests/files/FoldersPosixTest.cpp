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
  // O_NOFOLLOW and O_DIRECTORY make the open fail on a link or a plain file, so something else in
  // the folder's place counts as not shared instead of being judged by its target.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  bool shared = fd >= 0 && HasSharedFolderAccess(fd, nullptr);
  if (fd >= 0) close(fd);
  return shared;
}

}  // namespace

using Folders = TracedTree;

TEST_F(Folders, SharedFoldersAreOpenToAllWhileTheUsersOwnKeepTheUsersRights) {
  // Asking for a folder is what creates it; the returned paths are not needed here.
  CKeldModule::GetVornSystemDir();
  CKeldModule::GetKeldFDir();
  CKeldModule::GetUserRootDir();
  for (const std::string& shared : {tree.Path(std::string("appdata/") + kCompany), tree.Path("appdata/WinVornSys"),
                                    tree.Path(std::string("common/") + kCompany + "/VornSys")}) {
    EXPECT_EQ(ModeOf(shared), 0777u) << shared;
    EXPECT_TRUE(HasSharedAccess(shared)) << shared;
  }
  // The user's own folder must stay writable by its owner alone, though it was made by the same
  // kind of call.
  EXPECT_EQ(ModeOf(tree.Path("documents/VORN")), 0755u);
}

TEST_F(Folders, CreatePathGivesEveryLevelSharedAccess) {
  CKeldModule module;
  // Both kinds of separator and a doubled one: the path must still come out as the three levels A,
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
  // Set after the files are written, since a folder has to exist before its mode can be changed.
  for (const std::string& folder : {Former(), Former("sub")}) fs::permissions(folder, fs::perms(0755));
  // This call does the move: it returns the new folder once the former one's content is in it.
  ASSERT_EQ(S(CKeldModule::GetKeldFDir()), New());
  for (const std::string& folder : {New(), New("sub")}) EXPECT_TRUE(HasSharedAccess(folder)) << folder;
  for (const char* file : {"BRK.keldf", "TSL.keldf", "sub/QLV.keldf"}) EXPECT_EQ(ModeOf(New(file)), 0666u) << file;
}

TEST_F(SettingsReads, ADeletedSettingsFolderIsMadeAgainWithSharedAccess) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  fs::remove_all(New());
  // The read finds no store and gives an empty value; as nothing else runs in between, it is also
  // what makes the folder again.
  EXPECT_EQ(Read(), "");
  EXPECT_TRUE(HasSharedAccess(New()));
}

TEST_F(FormerSettings, AHardLinkToAFileElsewhereKeepsItsMode) {
  TempTree::WriteFile(tree.Path("private/key"), "not a setting");
  fs::permissions(tree.Path("private/key"), fs::perms(0600));
  fs::create_directories(Former());
  // Both names lead to one inode, which holds the mode. Opening KEY.keldf to everyone would
  // therefore open private/key as well.
  fs::create_hard_link(tree.Path("private/key"), Former("KEY.keldf"));
  ClearTrace();
  CKeldModule::GetKeldFDir();
  EXPECT_EQ(ModeOf(tree.Path("private/key")), 0600u);
  // The trace names the file by its new path: it was moved, and only the change of its mode was
  // left out.
  EXPECT_EQ(Trace(), New("KEY.keldf") + " keeps its own access: it has other names\r\n\r\n");
}

TEST_F(FormerSettings, AnotherUserMovesRootsFilesAndTracesTheModesItCannotShare) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  ASSERT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());  // the shared folders, as an administrator made them
  TempTree::WriteFile(Former("BRK.keldf"), "root's");
  // Moving a file takes write access to its folder, not to the file, so the other user can move
  // root's BRK.keldf. Changing its mode is reserved to the owner and root, and that is the step
  // that fails.
  fs::permissions(Former(), fs::perms(0777));
  fs::permissions(Former("BRK.keldf"), fs::perms(0644));
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(tree.Path("appdata"), fs::perms(0755));
  fs::permissions(tree.Path("documents"), fs::perms(0777));  // the trace's folder
  ClearTrace();
  // Zero is the body's own success; 3 for a failed change of user and -1 for a failed child would
  // both fail the check.
  EXPECT_EQ(RunAsUser(kNobody, [] { return CKeldModule::GetKeldFDir().IsEmpty() ? 1 : 0; }), 0);
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "root's");
  EXPECT_FALSE(fs::exists(Former()));
  EXPECT_EQ(ModeOf(New("BRK.keldf")), 0644u);
  EXPECT_EQ(Trace(), "Shared access could not be given to " + New("BRK.keldf") + ", error 5\r\n\r\n");
}

namespace {
// EXDEV is what the system reports for a rename between two file systems, so the copying path can
// be tested on just one.
int RenameAcrossDevices(int, const char*, int, const char*, unsigned) {
  errno = EXDEV;
  return -1;
}
}  // namespace

TEST_F(FormerSettings, CopiesAcrossFileSystems) {
  TempTree::WriteFile(Former("BRK.keldf"), "brakvell");
  SetFileOperationRenameForTesting(RenameAcrossDevices);
  CString folder = CKeldModule::GetKeldFDir();
  // Cleared before the checks, so that later moves in this process rename for real again.
  SetFileOperationRenameForTesting(nullptr);
  EXPECT_EQ(S(folder), New());
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "brakvell");
  EXPECT_FALSE(fs::exists(Former()));
}

TEST_F(SettingsReads, AFileAnotherProcessCreatedIsRead) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Tessaloft32", "W0", "1"));  // the folder exists
  // A first read that finds nothing: an answer remembered from here would hide the file the child
  // is about to create.
  EXPECT_EQ(Read(), "");
  pid_t child = fork();
  if (child == 0) {
    CKeldModule other;
    // _exit ends the child without running the parent's destructors and exit handlers, so the
    // fixture's cleanup is not run from the child.
    _exit(other.SetRegistryTHISAPPExternal("Brakvell", "W0", "45000") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Read(), "45000");
}

// Root's file that another user renamed into the former folder, or a second name
// of a root-only file there, each moved by root: neither is opened to the other
// user, by a rename or by a copy across file systems.
TEST_F(FormerSettings, TheMoveNeverOpensARestrictedFileToOtherUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  struct Case {
    const char* what;
    bool hardLink;  // else renamed in by the other user
    bool across;
  } cases[] = {
      {"renamed in by another user", false, false},
      {"renamed in by another user, copied across file systems", false, true},
      {"a hard link, copied across file systems", true, true},
  };
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(tree.Path("appdata"), fs::perms(0755));
  const std::string root = tree.Path(std::string("appdata/") + kCompany);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from folders made afresh by root, so nothing moved in the case before can
    // satisfy its checks.
    fs::remove_all(New());
    fs::remove_all(root);
    ASSERT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());  // the shared folders, as root made them
    const std::string secret = c.hardLink ? tree.Path("private/key") : root + "/secret";
    TempTree::WriteFile(secret, "root's secret");
    fs::permissions(secret, fs::perms(0600));
    if (c.hardLink) {
      fs::create_directories(Former());
      fs::create_hard_link(secret, Former("KEY.keldf"));
    } else {
      // The company folder is open to all, so the other user may rename root's 0600 file out of it
      // without being able to read it. Former() is made by that user too, so only the file itself
      // is still root's.
      ASSERT_EQ(RunAsUser(kNobody, [&] {
                  return mkdir(Former().c_str(), 0777) == 0 && rename(secret.c_str(), Former("KEY.keldf").c_str()) == 0
                             ? 0 : 1;
                }), 0);
    }
    ClearTrace();
    if (c.across) SetFileOperationRenameForTesting(RenameAcrossDevices);
    CKeldModule::GetKeldFDir();
    // Reset in each round, or the next case would start with renames that fail.
    SetFileOperationRenameForTesting(nullptr);

    if (c.hardLink) {
      EXPECT_FALSE(fs::exists(New("KEY.keldf"))) << "a file with other names is not copied";
      EXPECT_EQ(ModeOf(secret), 0600u);
      // The copy is refused, but the file is not lost: it is kept in KeldF.unmoved beside the
      // former place.
      EXPECT_EQ(TempTree::ReadFile(root + "/KeldF.unmoved/KEY.keldf"), "root's secret");
    } else {
      // Rename and copy must end alike, with the mode still 0600 although a new settings file
      // would get 0666.
      EXPECT_EQ(ModeOf(New("KEY.keldf")), 0600u);
      EXPECT_EQ(TempTree::ReadFile(New("KEY.keldf")), "root's secret");
      EXPECT_NE(Trace().find(New("KEY.keldf") + " keeps its own access: it is not open to every user\r\n"),
                std::string::npos) << Trace();
    }
    // In each case one of the two names no longer exists or was never made, and its open fails for
    // that reason; the other name is the one that tests the mode.
    for (const std::string& file : {New("KEY.keldf"), secret})
      EXPECT_EQ(RunAsUser(kNobody, [&] { return open(file.c_str(), O_RDONLY) < 0 ? 0 : 1; }), 0) << file;
  }
}

TEST_F(SettingsReads, ARewriteKeepsTheModeAndOwnerOfTheFileItReplaces) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  const std::string file = New("BRK.keldf");
  ASSERT_EQ(ModeOf(file), 0666u) << "a new file gets shared access";
  fs::permissions(file, fs::perms(0600));
  // Root can give the file to a uid that is not its own, which shows whether the rewrite hands the
  // owner on. Other users cannot give files away, so for them the owner stays the same and the
  // mode is the real check.
  const uid_t owner = geteuid() == 0 ? 4242 : geteuid();
  ASSERT_EQ(chown(file.c_str(), owner, owner), 0);
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "45000"));
  EXPECT_EQ(Read(), "45000");
  EXPECT_EQ(ModeOf(file), 0600u);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, owner);
}
