// The per-application settings as a host uses them, in a private tree.
#ifndef KELD_TESTS_MODULE_SETTINGSSTOREFIXTURE_H
#define KELD_TESTS_MODULE_SETTINGSSTOREFIXTURE_H

#include "TempTree.h"

#include <OstrelKeld/OstrelKeld.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

class SettingsStore : public ::testing::Test {
protected:
  // File appends the store name directly, so the closing slash is needed: Brakvell's file is
  // WinVornSys/BRK.keldf.
  std::string Folder() const { return tree.Path("appdata/WinVornSys/"); }
  std::string File(const char* store) const { return Folder() + store + ".keldf"; }
  std::string Get(const char* app, const char* key) { return module.GetRegistryTHISAPPExternal(app, key).GetString(); }

  // Declared before module, so it is built first and destroyed after it.
  TempTree tree;
  CKeldModule module;
};

#endif
