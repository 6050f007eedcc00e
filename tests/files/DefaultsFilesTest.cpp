/*
 * Checks the paths that CKeldModule's static getters give for the defaults files of each layer. A
 * file path is a folder, the application's name, an underscore, a layer or user name and ".def",
 * joined without a check that the file exists. The application's name comes from KeldInit, so the
 * getters' results change with the application initialised at the time. Expected values are put
 * together by hand from the program folder, the logged-on user and the root folder.
 */
#include <OstrelKeld/OstrelKeld.h>

#include "LoggedOnUser.h"
#include "ProgramFolder.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The folder below another, with the system's separator.
std::string Sub(const std::string& folder, const char* name) {
  // The folder must already end in a separator, because the name is appended directly: "/p/" and
  // "Corporate" give "/p/Corporate/".
  return folder + name + static_cast<char>(fs::path::preferred_separator);
}

// Every file under root whose name ends in ".def".
std::vector<std::string> DefaultsFilesUnder(const std::string& root) {
  std::vector<std::string> found;
  // The iterator throws when root is missing, so a wrong root fails the test instead of passing as
  // a folder without files.
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().extension() == ".def") found.push_back(entry.path().string());
  return found;
}

}  // namespace

// Runs first in this process: no application is initialised, its name drops out.
TEST(DefaultsFiles, BeforeInitialisationTheApplicationNameIsEmpty) {
  TempTree tree;
  std::string appDir = CKeldModule::GetAppDir().GetString();
  EXPECT_EQ(CKeldModule::GetOstrelDefaultFile(), (Sub(appDir, "VornSys") + "_Ostrel.def").c_str());
  EXPECT_EQ(CKeldModule::GetCorporateDefaultFile(), (Sub(appDir, "Corporate") + "_Corporate.def").c_str());
  EXPECT_EQ(CKeldModule::GetUserDefaultFile(), CKeldModule::GetVornRootDir() + "_" + LoggedOnUser().c_str() + ".def");
}

TEST(DefaultsFiles, JoinTheLayersForEachApplication) {
  TempTree tree;
  const std::string program = ProgramFolder();
  const std::string user = LoggedOnUser();
  for (const char* app : {"Ze$de32", "Quendra32"}) {
    CKeldModule module;
    ASSERT_TRUE(module.KeldInit(app, nullptr));
    const std::string root = CKeldModule::GetVornRootDir().GetString();
    // The user rows below are built from root itself, so this first proves that root lies inside
    // the temporary tree. An rfind limited to position 0 is a starts-with test.
    ASSERT_EQ(root.rfind(Sub(tree.Path("appdata"), ""), 0), 0u) << root;
    const struct {
      CString actual;
      std::string expected;
    } rows[] = {
        {CKeldModule::GetOstrelDefaultPath(), Sub(program, "VornSys")},
        {CKeldModule::GetOstrelDefaultFile(), Sub(program, "VornSys") + app + "_Ostrel.def"},
        {CKeldModule::GetCorporateDefaultPath(), Sub(program, "Corporate")},
        {CKeldModule::GetCorporateDefaultFile(), Sub(program, "Corporate") + app + "_Corporate.def"},
        {CKeldModule::GetUserDefaultPath(), root},
        {CKeldModule::GetUserDefaultFile(), root + app + "_" + user + ".def"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.actual.str(), row.expected) << app;
    module.Close();
  }
  // Only paths: no file is made, nor the program folder's sub-folders.
  EXPECT_TRUE(DefaultsFilesUnder(tree.Root()).empty());
  EXPECT_FALSE(fs::exists(program + "VornSys"));
  EXPECT_FALSE(fs::exists(program + "Corporate"));
}

TEST(DefaultsFiles, UserFileIsABareNameWithoutTheRootFolder) {
  TempTree tree;
  // The shared data folder cannot exist: a file stands in its place.
  TempTree::WriteFile(tree.Path("blocked"), "");
  // This must come before the getters are called. With no root folder, only the name part of the
  // path is left.
  setenv("KELD_COMMON_APPDATA", tree.Path("blocked").c_str(), 1);
  CKeldModule module;
  ASSERT_TRUE(module.KeldInit("Quendra32", nullptr));
  EXPECT_EQ(CKeldModule::GetUserDefaultPath(), "");
  EXPECT_EQ(CKeldModule::GetUserDefaultFile().str(), "Quendra32_" + LoggedOnUser() + ".def");
}
