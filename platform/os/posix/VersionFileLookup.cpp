#include "platform/os/posix/VersionFileLookup.h"

#include "platform/os/ModuleFileName.h"
#include "platform/os/VersionInfo.h"

#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#ifndef KELD_MULTIARCH
#  define KELD_MULTIARCH ""
#endif

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The loader's list first: a module already in the process is the one meant, as
// the Windows loader finds a loaded DLL by its base name.
std::string FindLoadedModule(const std::string& name) {
  struct Search {
    const std::string* name;
    std::string found;
  } search{&name, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (path.empty()) return 0;  // the main program; its folder comes next anyway
        if (BaseName(path) != *s->name || !IsRegularFile(path)) return 0;
        s->found = path;
        return 1;
      },
      &search);
  if (!search.found.empty()) return search.found;
  std::string self = GetModuleFilePath(nullptr).GetString();
  if (!self.empty() && BaseName(self) == name) return self;
  return std::string();
}

void AppendList(std::vector<CString>& folders, const char* list) {
  if (!list) return;
  std::string text = list;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(":;", start);
    if (end == std::string::npos) end = text.size();
    std::string folder = text.substr(start, end - start);
    // An empty entry would mean the current folder; we do not search that.
    if (!folder.empty()) {
      if (folder.back() != '/') folder += '/';
      folders.emplace_back(folder.c_str());
    }
    start = end + 1;
  }
}
}  // namespace

std::string ResolveVersionFile(const char* fileName) {
  std::string name = fileName;
  if (name.find_first_of("/\\") != std::string::npos) {
    // Ported hosts may write either separator.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
  }
  std::string loaded = FindLoadedModule(name);
  if (!loaded.empty()) return loaded;
  for (const CString& folder : VersionInfoSearchFolders()) {
    std::string candidate = std::string(folder.GetString()) + name;
    if (IsRegularFile(candidate)) return candidate;
  }
  return std::string();
}

std::vector<CString> VersionInfoSearchFolders() {
  std::vector<CString> folders;
  CString host = GetModuleFolderA(nullptr);
  if (!host.IsEmpty()) folders.push_back(host);
  // The loader ignores it in set-user-ID programs, and so do we.
  AppendList(folders, secure_getenv("LD_LIBRARY_PATH"));
  const std::string multiarch = KELD_MULTIARCH;
  if (!multiarch.empty()) folders.emplace_back(("/usr/local/lib/" + multiarch + "/").c_str());
  folders.emplace_back("/usr/local/lib/");
  if (!multiarch.empty()) {
    folders.emplace_back(("/lib/" + multiarch + "/").c_str());
    folders.emplace_back(("/usr/lib/" + multiarch + "/").c_str());
  }
  folders.emplace_back("/usr/lib/");
  folders.emplace_back("/lib/");
  AppendList(folders, std::getenv("PATH"));
  return folders;
}
