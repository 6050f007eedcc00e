// A fixture for tests of a second user against a shared folder: a folder of the
// given mode, "appdata/shared" of a private tree the second user can reach, and
// the store file in it.
#ifndef KELD_TESTS_OS_SECONDUSERFOLDER_H
#define KELD_TESTS_OS_SECONDUSERFOLDER_H

#include "NobodyChild.h"
#include "StoreFolderReads.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

class SecondUserFolder : public ::testing::Test {
protected:
  explicit SecondUserFolder(mode_t mode) : m_mode(mode) {}
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a second user";
    chmod(m_tree.Root().c_str(), 0755);
    chmod(m_tree.Path("appdata").c_str(), 0755);
    std::filesystem::create_directory(Folder());
    chmod(Folder().c_str(), m_mode);
  }
  std::string Folder() const { return m_tree.Path("appdata/shared"); }
  std::string File() const { return Folder() + "/app.keldf"; }
  // A value of the store's "RootKey", read by this process.
  std::string Get(const char* key) const { return RootKeyValue(File(), key); }
  std::set<std::string> Entries() const { return FolderEntries(Folder()); }

  TempTree m_tree;

private:
  mode_t m_mode;
};

#endif
