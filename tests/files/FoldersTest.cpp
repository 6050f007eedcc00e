// The folder layout: paths, creation level by level, and the move of the former
// settings folder. Paths are expected with the system's separator. What only POSIX
// shows (modes and ACLs, other users, a hard link, fork) is in FoldersPosixTest.cpp:
// Wine keeps no access lists to check.
#include "FolderLink.h"
#include "FormerSettingsFixture.h"

#include "files/FolderLayout.h"

#include <OstrelKeld/KeldModule.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string S(const CString& text) { return text.GetString(); }

// Either separator turned into the system's, as the library gives paths it made.
std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/' || c == '\\') c = fs::path::preferred_separator;
  return path;
}

const std::string kSep(1, fs::path::preferred_separator);

}  // namespace

using Folders = TracedTree;

TEST_F(Folders, EachFolderOfTheLayout) {
  CKeldModule module;
  const std::string system = tree.Path(std::string("common/") + kCompany + "/VornSys/");
  EXPECT_EQ(S(CKeldModule::GetAllUsersDir()), tree.Path("appdata"));  // the one without a separator at its end
  EXPECT_EQ(S(CKeldModule::GetVornRootDir()), tree.Path(std::string("appdata/") + kCompany + "/"));
  EXPECT_EQ(S(CKeldModule::GetKeldFDir()), tree.Path("appdata/WinVornSys/"));
  EXPECT_EQ(S(module.GetDefaultVornSystemDir()), system);
  EXPECT_EQ(S(CKeldModule::GetVornSystemDir()), system);
  EXPECT_EQ(S(CKeldModule::GetErrorReportingDir()), tree.Path("documents/"));
  EXPECT_EQ(S(CKeldModule::GetUserRootDir()), tree.Path("documents/VORN/"));
  for (const std::string& shared : {tree.Path(std::string("appdata/") + kCompany), tree.Path("appdata/WinVornSys"),
                                    tree.Path(std::string("common/") + kCompany + "/VornSys")})
    EXPECT_TRUE(fs::is_directory(shared)) << shared;
  EXPECT_TRUE(fs::is_directory(tree.Path("documents/VORN")));
}

TEST_F(Folders, PerUserApplicationFoldersNeedTheCurrentEntry) {
  CKeldModule module;
  EXPECT_EQ(S(module.GetUserAppRootDir()), "");
  EXPECT_EQ(S(module.GetUserAppTemporaryDir()), "");
  EXPECT_FALSE(fs::exists(tree.Path("documents/VORN")));
  ASSERT_TRUE(module.KeldInit("brakvell", nullptr));
  const std::string app = tree.Path("documents/VORN/Brakvell/");
  EXPECT_EQ(S(module.GetUserAppRootDir()), app);
  EXPECT_EQ(S(module.GetUserAppTemporaryDir()), app + "Temp" + kSep);
  EXPECT_EQ(S(module.GetUserAppAutosaveDir()), app + "Autosave" + kSep);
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
  EXPECT_EQ(S(module.GetDefaultVornSystemDir()), Native(std::string("/") + kCompany + "/VornSys/"));
  EXPECT_EQ(S(CKeldModule::GetVornSystemDir()), "");
  EXPECT_FALSE(fs::exists(std::string("/") + kCompany));
  EXPECT_FALSE(fs::exists("not"));
}

TEST(SystemFolderName, NormalisesTheSuffix) {
  // The folder the caller gave is kept as given; the suffix is joined with the
  // system's separator.
  struct Case {
    const char* in;
    const char* folder;  // "" when no system folder is left
  } cases[] = {
      {"/opt/X/VornSys/", "/opt/X"},
      {"  /opt/X/vornsys//  ", "/opt/X"},
      {"/opt/X\\VORNSYS\\", "/opt/X"},
      {"/opt/X//VornSys", "/opt/X"},
      {"/opt/X", "/opt/X"},
      {"/opt/X/", "/opt/X"},
      {"/opt/XVornSys", "/opt/XVornSys"},
      {"/VornSys/", ""},
      {"\\VornSys", ""},
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(NormaliseSystemDir(c.in)), *c.folder ? c.folder + kSep + "VornSys" + kSep : "") << c.in;
}

TEST_F(Folders, CreatePathMakesEachLevelFromTheRoot) {
  CKeldModule module;
  ClearTrace();
  CString path = (tree.Root() + "/A\\B//C/").c_str();
  const std::string asked = S(path);
  module.CreatePath(path);
  EXPECT_EQ(S(path), Native(asked));
  EXPECT_TRUE(fs::is_directory(tree.Path("A/B/C")));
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
  EXPECT_EQ(S(path), Native("rel/x/y"));
  EXPECT_TRUE(fs::is_directory(tree.Path("rel/x/y")));
}

// The former settings folder.

TEST_F(FormerSettings, MovesIntoAMissingNewFolderSilently) {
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
  EXPECT_EQ(TempTree::ReadFile(New("sub/QLV.keldf")), "[RootKey]\r\n");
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
  const std::string aside = tree.Path(std::string("appdata/") + kCompany + "/KeldF.unmoved");
  EXPECT_EQ(TempTree::ReadFile(aside + kSep + "BRK.keldf"), "old brakvell");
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
  EXPECT_EQ(TempTree::ReadFile(aside + ".2" + kSep + "BRK.keldf"), "older still");
  EXPECT_EQ(TempTree::ReadFile(aside + kSep + "BRK.keldf"), "old brakvell");
}

TEST_F(FormerSettings, ALinkInTheFormerFolderPlaceIsNotMoved) {
  TempTree::WriteFile(tree.Path("elsewhere/secret"), "not settings");
  fs::create_directories(tree.Path("appdata/") + kCompany);
  ASSERT_TRUE(PlantFolderLink(tree.Path("elsewhere"), Former()));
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
  EXPECT_TRUE(fs::is_directory(New()));
  EXPECT_NE(Trace().find("Path " + New() + " Does Not Exists - Creating"), std::string::npos) << Trace();
  EXPECT_FALSE(fs::exists(New("BRK.keldf")));  // reading creates no file
}
