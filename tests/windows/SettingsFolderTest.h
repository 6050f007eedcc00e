// The fixture of the Windows file layer's suites: a settings file in a private
// folder tree, its values as the engine reads them, and what its folder holds.
#ifndef KELD_TESTS_WINDOWS_SETTINGSFOLDERTEST_H
#define KELD_TESTS_WINDOWS_SETTINGSFOLDERTEST_H

#include "StoreFolderReads.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

class SettingsFolderTest : public ::testing::Test {
public:
  std::string Folder() const { return m_tree.Path("appdata"); }
  std::string File() const { return m_tree.Path("appdata/app.keldf"); }
  // A value of "RootKey" in file (the fixture's own when empty).
  std::string Get(const char* key, const std::string& file = "") const {
    return RootKeyValue(file.empty() ? File() : file, key);
  }
  std::set<std::string> Entries() const { return FolderEntries(Folder()); }

  TempTree m_tree;
};

#endif
