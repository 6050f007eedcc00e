// Shared-access creation where POSIX modes, a backslash in a file name and
// symlinks show: a plain folder under the umask, names with "\\", another user's file.
#include "TraceFixture.h"

#include "files/SharedAccess.h"

#include <OstrelKeld/KeldModule.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

using SharedFiles = TracedTree;

// On XP a plain folder, and only the version line.
TEST_F(SharedFiles, OnXpAFolderIsPlain) {
  // With 077 a plain mkdir comes out as 0777 & ~077 = 0700, while shared access would show 0777.
  // The fixture's TearDown puts the old umask back.
  umask(077);
  DescribeWindows(5, 1);
  EXPECT_NE(CreateDirectoryWithPermissions(tree.Path("appdata/plain").c_str()), 0);
  EXPECT_EQ(ModeOf(tree.Path("appdata/plain")), 0700u);
  EXPECT_EQ(Trace(), "Os Version is 7\r\n\r\n");
}

// On POSIX a backslash is an ordinary character in a file name, so a path left unconverted would
// still succeed, only in the wrong place.
TEST_F(SharedFiles, HelpersTakeBackslashesForSeparators) {
  CKeldModule module;
  fs::create_directory(tree.Path("appdata/bs"));
  const std::string windowsStyle = tree.Path("appdata\\bs\\y.ini");
  EXPECT_TRUE(module.CreateAndWritePrivateProfileString("S", "K", "v", windowsStyle.c_str()));
  // The count of 4 takes in the NUL that ends the entry; a plain C string would stop before it.
  EXPECT_TRUE(module.CreateAndWritePrivateProfileSection("T", CString("a=1\0", 4), windowsStyle.c_str()));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("appdata/bs/y.ini")), "[S]\r\nK=v\r\n[T]\r\na=1\r\n");
  // The fixture's umask of 022 would leave a plainly created file at 0644.
  EXPECT_EQ(ModeOf(tree.Path("appdata/bs/y.ini")), 0666u);
  EXPECT_FALSE(fs::exists(tree.Path("appdata/bs\\y.ini")));
  TempTree::WriteFile(tree.Path("appdata/bs/empty"), "");
  module.DeleteFileIfEmpty(tree.Path("appdata\\bs\\empty").c_str());
  EXPECT_FALSE(fs::exists(tree.Path("appdata/bs/empty")));
}

TEST_F(SharedFiles, DeletesOnlyEmptyPlainFiles) {
  CKeldModule module;
  std::string empty = tree.Path("appdata/empty"), one = tree.Path("appdata/one");
  TempTree::WriteFile(empty, "");
  // POSIX asks for write permission on the folder, not on the file, so a read-only empty file must
  // still go.
  fs::permissions(empty, fs::perms(0444));
  TempTree::WriteFile(one, "x");
  TempTree::WriteFile(tree.Path("appdata/target"), "");
  fs::create_symlink(tree.Path("appdata/target"), tree.Path("appdata/link"));
  module.DeleteFileIfEmpty(empty.c_str());
  module.DeleteFileIfEmpty(one.c_str());
  module.DeleteFileIfEmpty(tree.Path("appdata/missing").c_str());
  module.DeleteFileIfEmpty(tree.Path("appdata").c_str());
  // Following the link would find an empty file, so both the link and its target are checked
  // afterwards.
  module.DeleteFileIfEmpty(tree.Path("appdata/link").c_str());
  EXPECT_FALSE(fs::exists(empty));
  EXPECT_EQ(TempTree::ReadFile(one), "x");
  EXPECT_TRUE(fs::is_directory(tree.Path("appdata")));
  EXPECT_TRUE(fs::is_symlink(tree.Path("appdata/link")));
  EXPECT_TRUE(fs::exists(tree.Path("appdata/target")));
}

// A delete that fails (the folder is not the user's to change) leaves the file's
// mode as it was: no write bits added on the way.
TEST_F(SharedFiles, DeletingNeverWidensAFilesMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  const std::string folder = tree.Path("appdata/locked"), file = folder + "/empty";
  fs::create_directory(folder);
  // The second user needs search permission on every parent to reach the file, but gets no write
  // permission on the folder, so the unlink fails.
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(tree.Path("appdata"), fs::perms(0755));
  fs::permissions(folder, fs::perms(0755));
  TempTree::WriteFile(file, "");
  // As the file's owner the child could change its mode, so any widening would succeed and show in
  // the final check.
  ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  // The ids are dropped in a child so that the test process stays root and can clean up.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user id is no longer 0, the process may not change its group
    // ids.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(3);
    CKeldModule().DeleteFileIfEmpty(file.c_str());
    // _exit skips the destructors and exit handlers that the child inherited, so the parent's tree
    // is left for the parent to remove.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(ModeOf(file), 0644u);
}
