// Where a bare file name is looked for, and the running program's GetVersion with
// its ".exe" rule.
#include <OstrelKeld/KeldModule.h>

#include "TempTree.h"
#include "platform/os/ModuleFileName.h"
#include "platform/os/VersionInfo.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Sets the search variables for one test and puts them back after it.
class VersionLookup : public ::testing::Test {
protected:
  // Records each variable's earlier value for TearDown. The value is copied into a string because
  // the setenv calls below may invalidate the pointer getenv returned, and nullopt keeps "not set"
  // apart from "set but empty".
  void SetUp() override {
    for (const char* name : {"PATH", "LD_LIBRARY_PATH"}) {
      const char* value = std::getenv(name);
      m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Both folders start out empty, so these two variables lead only to what a test places there.
    setenv("PATH", Folder("bin").c_str(), 1);
    setenv("LD_LIBRARY_PATH", Folder("ld").c_str(), 1);
  }
  void TearDown() override {
    for (auto& [name, value] : m_saved)
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
  }

  std::string Folder(const std::string& name) {
    std::string path = m_tree.Path(name);
    fs::create_directories(path);
    return path;
  }
  // Places a copy of a stamped fixture at folder/name.
  void Place(const char* fixture, const std::string& folder, const std::string& name) {
    // Overwriting lets one test put a second fixture under the same name, as
    // TheExeFileWinsWhenItExists does.
    fs::copy_file(fixture, Folder(folder) + "/" + name, fs::copy_options::overwrite_existing);
  }

  TempTree m_tree;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(VersionLookup, FoldersComeInTheLoadersOrder) {
  // Both values mix entries with and without a closing slash and add empty ones, so
  // "/opt/one:/opt/two/::" must come out as just "/opt/one/" and "/opt/two/".
  setenv("LD_LIBRARY_PATH", "/opt/one:/opt/two/::", 1);
  setenv("PATH", "/srv/bin::/srv/sbin/", 1);
  std::vector<std::string> folders;
  for (const CString& f : VersionInfoSearchFolders()) folders.push_back(f.GetString());

  // Fatal, because the fixed indexes and the iterator range below need at least five entries: one
  // module folder, two library folders and two from PATH.
  ASSERT_GE(folders.size(), 7u);
  EXPECT_EQ(folders[0], GetModuleFolderA(nullptr).GetString());
  EXPECT_EQ(folders[1], "/opt/one/");
  EXPECT_EQ(folders[2], "/opt/two/");
  EXPECT_EQ(folders[folders.size() - 2], "/srv/bin/");
  EXPECT_EQ(folders.back(), "/srv/sbin/");
  // The default library folders in between, the local ones first; an empty entry
  // (the current folder) is never searched.
  std::vector<std::string> defaults(folders.begin() + 3, folders.end() - 2);
  // Gives a folder's position, or defaults.size() when it is absent. The ASSERT_LT lines therefore
  // prove presence before the positions are compared.
  auto at = [&](const std::string& f) { return std::find(defaults.begin(), defaults.end(), f) - defaults.begin(); };
  ASSERT_LT(at("/usr/local/lib/"), static_cast<long>(defaults.size()));
  ASSERT_LT(at("/usr/lib/"), static_cast<long>(defaults.size()));
  ASSERT_LT(at("/lib/"), static_cast<long>(defaults.size()));
  EXPECT_LT(at("/usr/local/lib/"), at("/usr/lib/"));
  EXPECT_LT(at("/usr/lib/"), at("/lib/"));
  // An empty entry would show up as "/" if a slash were added to it, and as "" if not.
  EXPECT_EQ(std::count(folders.begin(), folders.end(), "/"), 0);
  EXPECT_EQ(std::count(folders.begin(), folders.end(), ""), 0);
}

TEST_F(VersionLookup, HostFolderComesBeforeTheLibraryPath) {
  Place(KELDVI_MULTI, "ld", KELDVI_HOSTDIR_NAME);
  EXPECT_EQ(CKeldModule::GetVersion(KELDVI_HOSTDIR_NAME), "1.1.1.1");
}

TEST_F(VersionLookup, LibraryPathComesBeforePath) {
  Place(KELDVI_MULTI, "ld", "libkeldvi-both.so");
  Place(KELDVI_TRAILING, "bin", "libkeldvi-both.so");
  EXPECT_EQ(CKeldModule::GetVersion("libkeldvi-both.so"), "4.5.6.7");
}

TEST_F(VersionLookup, PathIsSearchedLast) {
  Place(KELDVI_MULTI, "bin", "keldvi-tool");
  EXPECT_EQ(CKeldModule::GetVersion("keldvi-tool"), "4.5.6.7");
  EXPECT_EQ(CKeldModule::GetVersion("keldvi-elsewhere"), "Not Found");
}

TEST_F(VersionLookup, ALoadedModuleIsFoundFirst) {
  // The same base name as the fixture in the host folder, but loaded from elsewhere.
  Place(KELDVI_MULTI, "loaded", KELDVI_HOSTDIR_NAME);
  void* module = dlopen((m_tree.Path("loaded/") + KELDVI_HOSTDIR_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  EXPECT_EQ(CKeldModule::GetVersion(KELDVI_HOSTDIR_NAME), "4.5.6.7");
  // Left loaded, the module would answer for the same name in later tests of this process.
  dlclose(module);
}

TEST_F(VersionLookup, NamesWithAFolderAreNotSearched) {
  Place(KELDVI_MULTI, "bin", "keldvi-tool");
  // The file is in a PATH folder, yet the "./" ties the name to the current folder.
  EXPECT_EQ(CKeldModule::GetVersion("./keldvi-tool"), "Not Found");
  // Ported hosts write backslashes.
  std::string windowsStyle = m_tree.Path("bin\\keldvi-tool");
  // A backslash is an ordinary file name character here, so the file is found only if the lookup
  // turns it into a slash.
  EXPECT_EQ(CKeldModule::GetVersion(windowsStyle.c_str()), "4.5.6.7");
}

// The running program is the test row, whose executable is "keldhost".
class RunningProgramVersion : public VersionLookup {
protected:
  void SetUp() override {
    // The base class goes first, so the search variables are in place before the module is
    // initialised.
    VersionLookup::SetUp();
    ASSERT_TRUE(m_module.KeldInit("Keld Test Bench", nullptr));
    ASSERT_STREQ(m_module.GetProgramInfo()->GetExeName(), "keldhost");
  }
  CKeldModule m_module;
};

TEST_F(RunningProgramVersion, WithoutAnExeFileTheBareNameIsRead) {
  // No keldhost.exe is placed in "bin", so the lookup goes on to plain keldhost in the second
  // folder.
  setenv("PATH", (Folder("bin") + ":" + fs::path(KELDHOST_FILE).parent_path().string()).c_str(), 1);
  EXPECT_EQ(m_module.GetVersion(), KELD_LIBRARY_VERSION);
}

TEST_F(RunningProgramVersion, TheExeFileWinsWhenItExists) {
  setenv("PATH", (Folder("bin") + ":" + fs::path(KELDHOST_FILE).parent_path().string()).c_str(), 1);
  Place(KELDVI_MULTI, "bin", "keldhost.exe");
  EXPECT_EQ(m_module.GetVersion(), "4.5.6.7");
  // An ".exe" without version data still decides: there is no second try.
  Place(KELDVI_PLAIN, "bin", "keldhost.exe");
  EXPECT_EQ(m_module.GetVersion(), "Not Found");
}

// PATH still holds just the empty "bin" from SetUp.
TEST_F(RunningProgramVersion, NeitherFileGivesNotFound) { EXPECT_EQ(m_module.GetVersion(), "Not Found"); }

TEST_F(RunningProgramVersion, ANameWithADotIsUsedUnchanged) {
  // Initialises the module again under a program name whose executable name holds a dot, which the
  // assertion below confirms.
  ASSERT_TRUE(m_module.KeldInit("Oskenfeld", nullptr));
  const std::string exe = m_module.GetProgramInfo()->GetExeName().GetString();
  ASSERT_NE(exe.find('.'), std::string::npos);
  // With a dot in the name no ".exe" is added, so this file goes unnoticed until one with the
  // exact name is placed.
  Place(KELDVI_MULTI, "bin", exe + ".exe");
  EXPECT_EQ(m_module.GetVersion(), "Not Found");
  Place(KELDVI_TRAILING, "bin", exe);
  EXPECT_EQ(m_module.GetVersion(), "2.0.0.3The specified resource type cannot be found in the image file.\r\n");
}

TEST_F(RunningProgramVersion, BeforeKeldInitThereIsNoVersion) {
  // A new object is needed because SetUp has already initialised m_module.
  CKeldModule fresh;
  EXPECT_EQ(fresh.GetVersion(), "Not Found");
}

}  // namespace
