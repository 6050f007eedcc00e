// The fixture of the Windows file layer's suites: a settings file in a private
// folder tree, its values as the engine reads them, and what its folder holds.
#ifndef KELD_TESTS_WINDOWS_SETTINGSFOLDERTEST_H
#define KELD_TESTS_WINDOWS_SETTINGSFOLDERTEST_H

#include "platform/os/Profile.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

class SettingsFolderTest : public ::testing::Test {
public:
  std::string Folder() const { return m_tree.Path("appdata"); }
  std::string File() const { return m_tree.Path("appdata/app.keldf"); }
  // A value of "RootKey" in file (the fixture's own when empty).
  std::string Get(const char* key, const std::string& file = "") const {
    char buffer[260];
    KeldGetPrivateProfileString("RootKey", key, "", buffer, sizeof buffer, (file.empty() ? File() : file).c_str());
    return buffer;
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      names.insert(entry.path().filename().string());
    return names;
  }

  TempTree m_tree;
};

#endif
