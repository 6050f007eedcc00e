// What a settings test reads back: a value of a store's "RootKey" as the engine
// reads it, and the names a folder holds.
#ifndef KELD_TESTS_STOREFOLDERREADS_H
#define KELD_TESTS_STOREFOLDERREADS_H

#include "platform/os/Profile.h"

#include <filesystem>
#include <set>
#include <string>

inline std::string RootKeyValue(const std::string& file, const char* key) {
  char buffer[260];
  KeldGetPrivateProfileString("RootKey", key, "", buffer, sizeof buffer, file.c_str());
  return buffer;
}

inline std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

#endif
