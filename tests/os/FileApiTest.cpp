// Shared-access folders and files, the file helpers and the folder move.
#include "TempTree.h"

#include "platform/os/FileApi.h"
#include "platform/os/LastError.h"
#include "platform/os/SharedAccessMode.h"
#include "platform/os/ShellFileOperation.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a link is measured itself and not its target. The mask drops the file type but
// keeps the sticky and set-ID bits, so a comparison with 0777 also proves those are off. On
// failure the test is marked failed and the zeroed struct gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A descriptor built the way shared-access callers build it.
struct Shared {
  ACL acl;
  SECURITY_DESCRIPTOR descriptor;
  // Points at the descriptor beside it, which in turn is given the address of acl. A copied Shared
  // would still point into the original, so pass it by reference or pointer and keep it alive
  // during the call.
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), &descriptor, TRUE};
  Shared() {
    // Has to come first: the setters below refuse a descriptor that was not initialised.
    EXPECT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    EXPECT_TRUE(InitializeSharedAccessAcl(&acl));
    EXPECT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE));
    EXPECT_TRUE(SetSecurityDescriptorGroup(&descriptor, nullptr, FALSE));
    EXPECT_TRUE(SetSecurityDescriptorSacl(&descriptor, FALSE, nullptr, FALSE));
  }
};

class StrictUmask : public ::testing::Test {
protected:
  // A umask of 077 strips all rights of group and others, so a plain mkdir with 0777 ends as 0700.
  // Shared modes can then come out right only if the code sets them itself. The umask belongs to
  // the whole process, hence the restore in TearDown.
  void SetUp() override { m_old = umask(077); }
  void TearDown() override { umask(m_old); }
  TempTree tree;
  mode_t m_old = 0;
};

bool HasDefaultAcl(const std::string& path) {
  acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_DEFAULT);
  if (!acl) return false;
  acl_entry_t entry;
  // A folder without a default ACL can yield an empty ACL instead of a null one, so the answer
  // depends on finding a first entry, for which the call returns 1.
  bool any = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry) == 1;
  acl_free(acl);
  return any;
}

// Finds out by trying: it sets a default ACL on the folder and takes it away again. That would
// also wipe a default ACL already there, so call it on the tree's root and not on the folder being
// tested.
bool AclsSupported(const std::string& folder) {
  acl_t acl = acl_from_text("u::rwx,g::rwx,o::rwx");
  int result = acl_set_file(folder.c_str(), ACL_TYPE_DEFAULT, acl);
  acl_free(acl);
  acl_delete_def_file(folder.c_str());
  return result == 0;
}

}  // namespace

TEST_F(StrictUmask, SharedFoldersAreOpenToEveryUserWhateverTheUmask) {
  Shared shared;
  std::string folder = tree.Path("shared");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), &shared.attributes));
  EXPECT_EQ(ModeOf(folder), 0777u);  // no sticky bit
  // Where the file system has no ACLs the mode alone is checked. With a default ACL the kernel
  // ignores the umask for new entries, so the file below gets 0666 instead of 0600.
  if (AclsSupported(tree.Root())) {
    EXPECT_TRUE(HasDefaultAcl(folder));
    // Whatever a program makes inside inherits the shared rights.
    TempTree::WriteFile(folder + "/made-by-anyone", "x");
    EXPECT_EQ(ModeOf(folder + "/made-by-anyone"), 0666u);
    fs::create_directory(folder + "/sub");
    EXPECT_EQ(ModeOf(folder + "/sub"), 0777u);
  }

  ASSERT_TRUE(CreateDirectoryA(tree.Path("plain").c_str(), nullptr));
  EXPECT_EQ(ModeOf(tree.Path("plain")), 0700u);  // the umask decides
  EXPECT_FALSE(HasDefaultAcl(tree.Path("plain")));
}

TEST_F(StrictUmask, AFolderHasSharedAccessOnlyWithTheModeAndTheDefaultAcl) {
  const std::string folder = tree.Path("f");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // fchmod is not subject to the umask, so these modes are set exactly as written.
  ASSERT_EQ(fchmod(fd, 0755), 0);
  unsigned mode = 0;
  EXPECT_FALSE(HasSharedFolderAccess(fd, &mode));
  EXPECT_EQ(mode, 0755u);
  ASSERT_EQ(fchmod(fd, 01777), 0);
  EXPECT_FALSE(HasSharedFolderAccess(fd, &mode));  // sticky: users may not remove each other's files
  ASSERT_EQ(fchmod(fd, 0777), 0);
  // With ACLs available, 0777 is not enough and the answer is false; without them the mode is all
  // there is to ask for, and it is true.
  EXPECT_EQ(HasSharedFolderAccess(fd, &mode), !AclsSupported(tree.Root()));  // the default ACL is missing
  EXPECT_TRUE(SetSharedFolderAccess(fd));
  EXPECT_TRUE(HasSharedFolderAccess(fd, &mode));
  EXPECT_EQ(mode, 0777u);
  close(fd);
}

TEST_F(StrictUmask, FolderCreationReportsTheWindowsCodes) {
  Shared shared;
  // TempTree has already made appdata, so this is the case of an existing folder.
  EXPECT_FALSE(CreateDirectoryA(tree.Path("appdata").c_str(), &shared.attributes));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA(tree.Path("missing/child").c_str(), &shared.attributes));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  TempTree::WriteFile(tree.Path("file"), "");
  // A parent that is a plain file gives the same code as a missing parent.
  EXPECT_FALSE(CreateDirectoryA(tree.Path("file/child").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(CreateDirectoryA("", nullptr));
}

TEST_F(StrictUmask, SharedFilesAreCreatedNewWithMode0666) {
  Shared shared;
  std::string file = tree.Path("settings.ini");
  HANDLE handle = CreateFileA(file.c_str(), FILE_ALL_ACCESS, 7, &shared.attributes, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(handle));
  EXPECT_EQ(ModeOf(file), 0666u);
  EXPECT_EQ(fs::file_size(file), 0u);

  // The file gets content first, so that the refused CREATE_NEW can be seen not to empty it.
  TempTree::WriteFile(file, "kept");
  EXPECT_EQ(CreateFileA(file.c_str(), FILE_ALL_ACCESS, 7, &shared.attributes, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(TempTree::ReadFile(file), "kept");
  EXPECT_EQ(CreateFileA(tree.Path("no/such.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(StrictUmask, OpeningNeverFollowsALinkNorHangsOnAPipe) {
  TempTree::WriteFile(tree.Path("target"), "secret");
  fs::create_symlink(tree.Path("target"), tree.Path("link"));
  ASSERT_EQ(mkfifo(tree.Path("pipe").c_str(), 0666), 0);
  // Opening a pipe for reading normally waits for a writer, and none exists here, so a blocking
  // open would hang the test. The third name is a folder, which is refused as well.
  for (const char* name : {"link", "pipe", "appdata"}) {
    EXPECT_EQ(CreateFileA(tree.Path(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE)
        << name;
  }
  // CREATE_ALWAYS empties an existing file; followed through the link, it would destroy the
  // target's text.
  EXPECT_EQ(CreateFileA(tree.Path("link").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(TempTree::ReadFile(tree.Path("target")), "secret");

  HANDLE handle = CreateFileA(tree.Path("target").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // Starts at 1 so that the zero checked below must have been written by GetFileSize.
  DWORD high = 1;
  EXPECT_EQ(GetFileSize(handle, &high), 6u);
  EXPECT_EQ(high, 0u);
  CloseHandle(handle);
}

TEST_F(StrictUmask, AttributesAndDeletion) {
  std::string file = tree.Path("f");
  TempTree::WriteFile(file, "");
  fs::permissions(file, fs::perms(0666));
  // Read-only takes the write bits from all three classes, 0666 to 0444, and the normal attribute
  // below puts them back.
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ModeOf(file), 0444u);
  EXPECT_EQ(GetFileAttributesA(file.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(ModeOf(file), 0666u);
  EXPECT_EQ(GetFileAttributesA(file.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA(tree.Path("appdata").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  fs::create_symlink(file, tree.Path("link"));
  // The link is reported as itself, not as the file it leads to, and changing attributes through
  // it is refused.
  EXPECT_EQ(GetFileAttributesA(tree.Path("link").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_FALSE(SetFileAttributesA(tree.Path("link").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(tree.Path("none").c_str()), INVALID_FILE_ATTRIBUTES);

  EXPECT_FALSE(DeleteFileA(tree.Path("appdata").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileA(tree.Path("link").c_str()));  // the link, not its target
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(DeleteFileA(file.c_str()));
  EXPECT_FALSE(PathFileExistsA(file.c_str()));
  EXPECT_FALSE(DeleteFileA(file.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(SecurityDescriptor, RejectsAnUnknownRevision) {
  SECURITY_DESCRIPTOR descriptor;
  EXPECT_FALSE(InitializeSecurityDescriptor(&descriptor, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));  // not initialised
}

// The folder move.

namespace {

int MoveFolder(const std::string& from, const std::string& to) {
  // The operation takes lists of paths ended by an empty string. The added NUL and the one from
  // c_str() make up that double ending. Both strings must live until the call returns, since the
  // struct holds bare pointers.
  std::string fromList = from + '\0', toList = to + '\0';
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = FO_MOVE;
  operation.pFrom = fromList.c_str();
  operation.pTo = toList.c_str();
  operation.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
  return SHFileOperationA(&operation);
}

int g_renameCalls = 0;
// Stands in for the real rename and fails with EXDEV, the error for a rename between file systems,
// so the copying path runs without a second file system.
int RenameAcrossDevices(int, const char*, int, const char*, unsigned) {
  ++g_renameCalls;
  errno = EXDEV;
  return -1;
}

// Clears the replacement in the destructor, so it is removed even when a failed ASSERT leaves the
// test early and later tests rename for real.
struct RenameSeam {
  explicit RenameSeam(int (*rename)(int, const char*, int, const char*, unsigned)) { SetFileOperationRenameForTesting(rename); }
  ~RenameSeam() { SetFileOperationRenameForTesting(nullptr); }
};

}  // namespace

TEST(FolderMove, RenamesToANewDestination) {
  TempTree tree;
  TempTree::WriteFile(tree.Path("old/a.keldf"), "[RootKey]\r\nW0=1\r\n");
  TempTree::WriteFile(tree.Path("old/sub/b"), "b");
  // The destination may end in a slash.
  EXPECT_EQ(MoveFolder(tree.Path("old"), tree.Path("new") + "/"), 0);
  EXPECT_FALSE(fs::exists(tree.Path("old")));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/a.keldf")), "[RootKey]\r\nW0=1\r\n");
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/sub/b")), "b");
}

TEST(FolderMove, LeavesSymlinksWhereTheyStand) {
  TempTree tree;
  TempTree::WriteFile(tree.Path("old/a"), "a");
  TempTree::WriteFile(tree.Path("old/sub/b"), "b");
  TempTree::WriteFile(tree.Path("elsewhere/c"), "c");
  fs::create_symlink("/etc/hostname", tree.Path("old/planted"));
  fs::create_directory_symlink(tree.Path("elsewhere"), tree.Path("old/linked"));
  fs::create_directories(tree.Path("new"));
  // The destination's sub is a link while the source's sub is a real folder, so the two clash.
  // Merging through the link would put b into elsewhere.
  fs::create_directory_symlink(tree.Path("elsewhere"), tree.Path("new/sub"));
  // Links and a clash are both present, and the clash decides the result. The move still carries
  // on with what it can, so a reached new.
  EXPECT_EQ(MoveFolder(tree.Path("old"), tree.Path("new")), static_cast<int>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/a")), "a");
  EXPECT_TRUE(fs::is_symlink(tree.Path("old/planted")));
  EXPECT_TRUE(fs::is_symlink(tree.Path("old/linked")));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("old/sub/b")), "b");  // not through the destination's link
  EXPECT_FALSE(fs::exists(tree.Path("elsewhere/b")));
  EXPECT_FALSE(fs::exists(tree.Path("new/planted")));

  fs::remove(tree.Path("new/sub"));
  fs::remove_all(tree.Path("old/sub"));
  // With the clash gone the links left behind are what is reported.
  EXPECT_EQ(MoveFolder(tree.Path("old"), tree.Path("new")), static_cast<int>(ERROR_CANT_RESOLVE_FILENAME));
  EXPECT_TRUE(fs::is_symlink(tree.Path("old/linked")));
  fs::remove(tree.Path("old/planted"));
  fs::remove(tree.Path("old/linked"));
  fs::create_directory_symlink(tree.Path("elsewhere"), tree.Path("linked-old"));
  // A source that is itself a link is refused too, and the folder behind it keeps its content.
  EXPECT_EQ(MoveFolder(tree.Path("linked-old"), tree.Path("new")), static_cast<int>(ERROR_CANT_RESOLVE_FILENAME));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("elsewhere/c")), "c");
  EXPECT_FALSE(fs::exists(tree.Path("new/c")));
}

TEST(FolderMove, MergesIntoAnExistingFolderWithoutOverwriting) {
  TempTree tree;
  TempTree::WriteFile(tree.Path("old/only-old"), "old");
  TempTree::WriteFile(tree.Path("old/both"), "old version");
  TempTree::WriteFile(tree.Path("old/sub/deep"), "deep");
  TempTree::WriteFile(tree.Path("new/both"), "new version");
  TempTree::WriteFile(tree.Path("new/sub/other"), "other");
  // An error here does not mean that nothing moved: one clash holds back its own file while the
  // rest is merged.
  EXPECT_EQ(MoveFolder(tree.Path("old"), tree.Path("new")), static_cast<int>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/only-old")), "old");
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/both")), "new version");
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/sub/deep")), "deep");
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/sub/other")), "other");
  // Only what the new folder had stays behind.
  EXPECT_EQ(TempTree::ReadFile(tree.Path("old/both")), "old version");
  EXPECT_FALSE(fs::exists(tree.Path("old/only-old")));
  EXPECT_FALSE(fs::exists(tree.Path("old/sub")));

  fs::remove(tree.Path("new/both"));
  // The move can be repeated once the clash is cleared; it picks up the file left behind and
  // finishes.
  EXPECT_EQ(MoveFolder(tree.Path("old"), tree.Path("new")), 0);
  EXPECT_FALSE(fs::exists(tree.Path("old")));  // emptied, so removed
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/both")), "old version");
}

TEST(FolderMove, CopiesThenRemovesAcrossFileSystems) {
  TempTree tree;
  // 200000 bytes is more than three blocks of 64 KB, so a copy loop with a buffer of that size or
  // smaller has to go round several times.
  TempTree::WriteFile(tree.Path("old/a"), std::string(200000, 'a'));
  TempTree::WriteFile(tree.Path("old/sub/b"), "b");
  // Rights wider than a usual umask of 022 leaves, which would give 0644 and 0755, so the copy
  // must carry the modes over explicitly.
  fs::permissions(tree.Path("old/a"), fs::perms(0666));
  fs::permissions(tree.Path("old"), fs::perms(0777));
  RenameSeam seam(RenameAcrossDevices);
  g_renameCalls = 0;
  EXPECT_EQ(MoveFolder(tree.Path("old"), tree.Path("new")), 0);
  // Proves the failing rename was really used; otherwise an ordinary rename would satisfy the
  // other checks.
  EXPECT_GT(g_renameCalls, 0);
  EXPECT_FALSE(fs::exists(tree.Path("old")));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/a")), std::string(200000, 'a'));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("new/sub/b")), "b");
  EXPECT_EQ(ModeOf(tree.Path("new/a")), 0666u);
  EXPECT_EQ(ModeOf(tree.Path("new")), 0777u);
  // Nothing half-copied is left beside it.
  int entries = 0;
  for (auto& entry : fs::directory_iterator(tree.Root())) entries += entry.path().filename().string().find(".move-") != std::string::npos;
  EXPECT_EQ(entries, 0);
}

TEST(FolderMove, OnlyMovesFolders) {
  TempTree tree;
  EXPECT_NE(MoveFolder(tree.Path("missing"), tree.Path("new")), 0);
  TempTree::WriteFile(tree.Path("old/a"), "a");
  TempTree::WriteFile(tree.Path("newfile"), "file");
  // A plain file as destination fails the whole move, and both sides keep their content.
  EXPECT_NE(MoveFolder(tree.Path("old"), tree.Path("newfile")), 0);
  EXPECT_EQ(TempTree::ReadFile(tree.Path("newfile")), "file");
  EXPECT_EQ(TempTree::ReadFile(tree.Path("old/a")), "a");
  SHFILEOPSTRUCTA copy{};
  // The paths stay null: an operation other than a move is reported as such even without them.
  copy.wFunc = FO_COPY;
  EXPECT_EQ(SHFileOperationA(&copy), static_cast<int>(ERROR_INVALID_FUNCTION));
}
