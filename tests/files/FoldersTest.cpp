// The folder layout: paths, creation level by level, and the move of the former
// settings folder.
#include "AsOtherUser.h"
#include "FormerSettingsFixture.h"
#include "TraceFixture.h"

#include "files/FolderLayout.h"
#include "platform/os/SharedAccessMode.h"
#include "platform/os/ShellFileOperation.h"

#include <OstrelKeld/KeldModule.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

std::string S(const CString& text) { return text.GetString(); }

// The mode and default ACL a new shared folder gets.
bool HasSharedAccess(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  bool shared = fd >= 0 && HasSharedFolderAccess(fd, nullptr);
  if (fd >= 0) close(fd);
  return shared;
}

}  // namespace

using Folders = TracedTree;

TEST_F(Folders, EachFolderOfTheLayout) {
  CKeldModule module;
  const std::string appdata = tree.Path("appdata"), docs = tree.Path("documents");
  EXPECT_EQ(S(CKeldModule::GetAllUsersDir()), appdata);  // the one without a separator at its end
  EXPECT_EQ(S(CKeldModule::GetVornRootDir()), appdata + "/" + kCompany + "/");
  EXPECT_EQ(S(CKeldModule::GetKeldFDir()), appdata + "/WinVornSys/");
  EXPECT_EQ(S(module.GetDefaultVornSystemDir()), tree.Path("common/") + kCompany + "/VornSys/");
  EXPECT_EQ(S(CKeldModule::GetVornSystemDir()), tree.Path("common/") + kCompany + "/VornSys/");
  EXPECT_EQ(S(CKeldModule::GetErrorReportingDir()), docs + "/");
  EXPECT_EQ(S(CKeldModule::GetUserRootDir()), docs + "/VORN/");
  for (const std::string& shared : {appdata + "/" + kCompany, appdata + "/WinVornSys",
                                    tree.Path("common/") + kCompany + "/VornSys"}) {
    EXPECT_TRUE(fs::is_directory(shared)) << shared;
    EXPECT_EQ(ModeOf(shared), 0777u) << shared;
  }
  // The user's own folders keep the user's rights.
  EXPECT_EQ(ModeOf(docs + "/VORN"), 0755u);
}

TEST_F(Folders, PerUserApplicationFoldersNeedTheCurrentEntry) {
  CKeldModule module;
  EXPECT_EQ(S(module.GetUserAppRootDir()), "");
  EXPECT_EQ(S(module.GetUserAppTemporaryDir()), "");
  EXPECT_FALSE(fs::exists(tree.Path("documents/VORN")));
  ASSERT_TRUE(module.KeldInit("brakvell", nullptr));
  const std::string app = tree.Path("documents/VORN/Brakvell/");
  EXPECT_EQ(S(module.GetUserAppRootDir()), app);
  EXPECT_EQ(S(module.GetUserAppTemporaryDir()), app + "Temp/");
  EXPECT_EQ(S(module.GetUserAppAutosaveDir()), app + "Autosave/");
  EXPECT_TRUE(fs::is_directory(app + "Temp"));
  EXPECT_TRUE(fs::is_directory(app + "Autosave"));

  // The placeholder of an unknown application: Windows refuses its name as a folder.
  ASSERT_TRUE(module.KeldInit("No Such Program", nullptr));
  EXPECT_EQ(S(module.GetUserAppRootDir()), "");
  EXPECT_EQ(S(module.GetUserAppTemporaryDir()), "");
  EXPECT_EQ(S(module.GetUserAppAutosaveDir()), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.Path("documents/VORN")), fs::directory_iterator()), 1);
  ASSERT_TRUE(module.KeldInit("brakvell", nullptr));

  // A documents folder that cannot hold the application folder.
  TempTree::WriteFile(tree.Path("documents/VORN2"), "a file");
  setenv("KELD_DOCUMENTS", tree.Path("documents/VORN2").c_str(), 1);
  EXPECT_EQ(S(module.GetUserAppRootDir()), "");
  EXPECT_EQ(S(module.GetUserAppAutosaveDir()), "");
}

TEST_F(Folders, UnavailableBaseFoldersGiveEmptyPaths) {
  CKeldModule module;
  for (const char* name : {"KELD_COMMON_APPDATA", "KELD_COMMON_FILES", "KELD_DOCUMENTS"})
    setenv(name, "not/absolute", 1);
  EXPECT_EQ(S(CKeldModule::GetAllUsersDir()), "");
  EXPECT_EQ(S(CKeldModule::GetVornRootDir()), "");
  EXPECT_EQ(S(CKeldModule::GetKeldFDir()), "");
  EXPECT_EQ(S(CKeldModule::GetErrorReportingDir()), "");
  EXPECT_EQ(S(CKeldModule::GetUserRootDir()), "");
  // The default is the suffix alone; the system folder is not made at the root.
  EXPECT_EQ(S(module.GetDefaultVornSystemDir()), std::string("/") + kCompany + "/VornSys/");
  EXPECT_EQ(S(CKeldModule::GetVornSystemDir()), "");
  EXPECT_FALSE(fs::exists(std::string("/") + kCompany));
  EXPECT_FALSE(fs::exists("not"));
}

TEST(SystemFolderName, NormalisesTheSuffix) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/opt/X/VornSys/", "/opt/X/VornSys/"},
      {"  /opt/X/vornsys//  ", "/opt/X/VornSys/"},
      {"/opt/X\\VORNSYS\\", "/opt/X/VornSys/"},
      {"/opt/X//VornSys", "/opt/X/VornSys/"},
      {"/opt/X", "/opt/X/VornSys/"},
      {"/opt/XVornSys", "/opt/XVornSys/VornSys/"},
      {"/VornSys/", ""},
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(S(NormaliseSystemDir(c.in)), c.out) << c.in;
}

TEST_F(Folders, CreatePathMakesEachLevelFromTheRoot) {
  CKeldModule module;
  ClearTrace();
  CString path = (tree.Root() + "/A\\B//C/").c_str();
  const std::string asked = S(path);
  module.CreatePath(path);
  EXPECT_EQ(S(path), tree.Root() + "/A/B//C/");
  EXPECT_TRUE(fs::is_directory(tree.Path("A/B/C")));
  EXPECT_EQ(ModeOf(tree.Path("A/B")), 0777u);
  std::string trace = Trace();
  EXPECT_EQ(trace.rfind("Path " + asked + " Does Not Exists - Creating\r\n\r\nOs Version is 9\r\n\r\n", 0), 0u)
      << trace;

  // An existing path is left exactly as given.
  ClearTrace();
  CString existing = (tree.Root() + "//A/B/").c_str();
  module.CreatePath(existing);
  EXPECT_EQ(S(existing), tree.Root() + "//A/B/");
  CString backslashed = (tree.Root() + "\\A\\B").c_str();
  module.CreatePath(backslashed);
  EXPECT_EQ(S(backslashed), tree.Root() + "\\A\\B");
  EXPECT_FALSE(fs::exists(TraceFile()));
  CString empty;
  module.CreatePath(empty);
  EXPECT_EQ(S(empty), "");
}

TEST_F(Folders, CreatePathEmptiesThePathAtARefusedLevel) {
  CKeldModule module;
  TempTree::WriteFile(tree.Path("A/file"), "in the way");
  CString path = (tree.Root() + "/A/file/B/C").c_str();
  module.CreatePath(path);
  EXPECT_EQ(S(path), "");
  EXPECT_TRUE(fs::is_directory(tree.Path("A")));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("A/file")), "in the way");
}

TEST_F(Folders, CreatePathStartsARelativePathAtItsFirstComponent) {
  CKeldModule module;
  fs::path before = fs::current_path();
  fs::current_path(tree.Root());
  CString path = "rel\\x/y";
  module.CreatePath(path);
  fs::current_path(before);
  EXPECT_EQ(S(path), "rel/x/y");
  EXPECT_TRUE(fs::is_directory(tree.Path("rel/x/y")));
}

// The former settings folder.

TEST_F(FormerSettings, MovesIntoAMissingNewFolderSilentlyWithSharedAccess) {
  // As an older version or an administrator's copy left it: only its owner may write.
  TempTree::WriteFile(Former("BRK.keldf"), "[RootKey]\r\nW0=40000\r\n");
  TempTree::WriteFile(Former("TSL.keldf"), "[RootKey]\r\nDEBUG=FILE\r\n");
  TempTree::WriteFile(Former("sub/QLV.keldf"), "[RootKey]\r\n");
  for (const std::string& folder : {Former(), Former("sub")}) fs::permissions(folder, fs::perms(0755));
  ClearTrace();
  EXPECT_EQ(S(CKeldModule::GetKeldFDir()), New());
  EXPECT_FALSE(fs::exists(Former()));
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "[RootKey]\r\nW0=40000\r\n");
  EXPECT_EQ(TempTree::ReadFile(New("TSL.keldf")), "[RootKey]\r\nDEBUG=FILE\r\n");
  EXPECT_EQ(Trace().find("SHFileOperation"), std::string::npos);
  // Every user may write the moved settings, as new ones.
  for (const std::string& folder : {New(), New("sub")}) {
    EXPECT_TRUE(HasSharedAccess(folder)) << folder;
  }
  for (const char* file : {"BRK.keldf", "TSL.keldf", "sub/QLV.keldf"}) EXPECT_EQ(ModeOf(New(file)), 0666u) << file;
}

TEST_F(FormerSettings, AClashKeepsBothFilesAndIsTracedOnce) {
  TempTree::WriteFile(Former("BRK.keldf"), "old brakvell");
  TempTree::WriteFile(Former("TSL.keldf"), "old tessaloft");
  TempTree::WriteFile(New("BRK.keldf"), "new brakvell");
  ClearTrace();
  CKeldModule::GetKeldFDir();
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "new brakvell");
  EXPECT_EQ(TempTree::ReadFile(New("TSL.keldf")), "old tessaloft");
  // Kept, not lost, and out of the way of every later access.
  const std::string aside = tree.Path("appdata/") + kCompany + "/KeldF.unmoved";
  EXPECT_EQ(TempTree::ReadFile(aside + "/BRK.keldf"), "old brakvell");
  EXPECT_FALSE(fs::exists(Former()));
  EXPECT_EQ(Trace(),
            "SHFileOperation (Move Files) failed with error code 183\r\n\r\n"
            "Files not moved are kept in " + aside + "\r\n\r\n");
  ClearTrace();
  for (int i = 0; i < 3; ++i) CKeldModule::GetKeldFDir();
  EXPECT_FALSE(fs::exists(TraceFile()));

  // A former folder that comes back with another clash goes beside the first.
  TempTree::WriteFile(Former("BRK.keldf"), "older still");
  CKeldModule::GetKeldFDir();
  EXPECT_EQ(TempTree::ReadFile(aside + ".2/BRK.keldf"), "older still");
  EXPECT_EQ(TempTree::ReadFile(aside + "/BRK.keldf"), "old brakvell");
}

TEST_F(FormerSettings, AHardLinkToAFileElsewhereKeepsItsMode) {
  TempTree::WriteFile(tree.Path("private/key"), "not a setting");
  fs::permissions(tree.Path("private/key"), fs::perms(0600));
  fs::create_directories(Former());
  fs::create_hard_link(tree.Path("private/key"), Former("KEY.keldf"));
  ClearTrace();
  CKeldModule::GetKeldFDir();
  EXPECT_EQ(ModeOf(tree.Path("private/key")), 0600u);
  EXPECT_EQ(Trace(), "Shared access could not be given to " + New("KEY.keldf") + ", error 5\r\n\r\n");
}

TEST_F(FormerSettings, AnotherUserMovesRootsFilesAndTracesTheModesItCannotShare) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  ASSERT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());  // the shared folders, as an administrator made them
  TempTree::WriteFile(Former("BRK.keldf"), "root's");
  fs::permissions(Former(), fs::perms(0777));
  fs::permissions(Former("BRK.keldf"), fs::perms(0644));
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(tree.Path("appdata"), fs::perms(0755));
  fs::permissions(tree.Path("documents"), fs::perms(0777));  // the trace's folder
  ClearTrace();
  EXPECT_EQ(RunAsUser(kNobody, [] { return CKeldModule::GetKeldFDir().IsEmpty() ? 1 : 0; }), 0);
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "root's");
  EXPECT_FALSE(fs::exists(Former()));
  EXPECT_EQ(ModeOf(New("BRK.keldf")), 0644u);
  EXPECT_EQ(Trace(), "Shared access could not be given to " + New("BRK.keldf") + ", error 5\r\n\r\n");
}

namespace {
int RenameAcrossDevices(int, const char*, int, const char*, unsigned) {
  errno = EXDEV;
  return -1;
}
}  // namespace

TEST_F(FormerSettings, CopiesAcrossFileSystems) {
  TempTree::WriteFile(Former("BRK.keldf"), "brakvell");
  SetFileOperationRenameForTesting(RenameAcrossDevices);
  CString folder = CKeldModule::GetKeldFDir();
  SetFileOperationRenameForTesting(nullptr);
  EXPECT_EQ(S(folder), New());
  EXPECT_EQ(TempTree::ReadFile(New("BRK.keldf")), "brakvell");
  EXPECT_FALSE(fs::exists(Former()));
}

TEST_F(FormerSettings, ALinkInTheFormerFolderPlaceIsNotMoved) {
  TempTree::WriteFile(tree.Path("elsewhere/secret"), "not settings");
  fs::create_directories(tree.Path("appdata/") + kCompany);
  fs::create_directory_symlink(tree.Path("elsewhere"), Former());
  EXPECT_EQ(S(CKeldModule::GetKeldFDir()), New());
  EXPECT_FALSE(fs::is_symlink(tree.Path("appdata/WinVornSys")));
  EXPECT_FALSE(fs::exists(New("secret")));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("elsewhere/secret")), "not settings");
}

// Reads through the settings store open the file first; each folder rule must still
// show on the read that needs it.

TEST_F(SettingsReads, ADeletedSettingsFolderIsCreatedAgainOnTheNextRead) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "44000"));
  ASSERT_EQ(Read(), "44000");
  fs::remove_all(New());
  ClearTrace();
  EXPECT_EQ(Read(), "");
  EXPECT_TRUE(HasSharedAccess(New()));
  EXPECT_NE(Trace().find("Path " + New() + " Does Not Exists - Creating"), std::string::npos) << Trace();
  EXPECT_FALSE(fs::exists(New("BRK.keldf")));  // reading creates no file
}

TEST_F(SettingsReads, AFileAnotherProcessCreatedIsRead) {
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Tessaloft32", "W0", "1"));  // the folder exists
  EXPECT_EQ(Read(), "");
  pid_t child = fork();
  if (child == 0) {
    CKeldModule other;
    _exit(other.SetRegistryTHISAPPExternal("Brakvell", "W0", "45000") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Read(), "45000");
}
