#include "platform/os/ShellFolder.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

// XDG_DOCUMENTS_DIR as xdg-user-dirs writes it: XDG_DOCUMENTS_DIR="$HOME/Documents"
// or an absolute path, in double quotes; the file is shell syntax, so the last
// assignment wins.
std::string XdgDocumentsFolder(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home.empty() ? "" : home + "/.config";
  if (config.empty()) return "";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line, found;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() < 2 || value[0] != '"') continue;
    std::string text;
    bool closed = false;
    for (size_t i = 1; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) {
        text += value[++i];
      } else if (value[i] == '"') {
        closed = true;
        break;
      } else {
        text += value[i];
      }
    }
    if (!closed) continue;
    if (text.compare(0, 5, "$HOME") == 0 && (text.size() == 5 || text[5] == '/')) {
      if (home.empty()) continue;
      text = home + text.substr(5);
    } else if (text.empty() || text[0] != '/') {
      continue;  // xdg-user-dirs allows only these two forms
    }
    found = text;
  }
  return found;
}

std::string FolderOf(int csidl) {
  switch (csidl) {
    case CSIDL_COMMON_APPDATA: {
      std::string value = Env("KELD_COMMON_APPDATA");
      return value.empty() ? "/var/lib" : value;
    }
    case CSIDL_PROGRAM_FILES_COMMON: {
      std::string value = Env("KELD_COMMON_FILES");
      return value.empty() ? "/opt" : value;
    }
    case CSIDL_PERSONAL: {
      std::string value = Env("KELD_DOCUMENTS");
      if (!value.empty()) return value;
      std::string home = HomeFolder();
      value = XdgDocumentsFolder(home);
      if (!value.empty()) return value;
      return home.empty() ? "" : home + "/Documents";
    }
    default:
      return "";
  }
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with the default rights, as the shell creates a missing special folder.
bool CreateFolders(const std::string& path) {
  for (size_t cut = 1; cut <= path.size(); ++cut) {
    if (cut != path.size() && path[cut] != '/') continue;
    std::string level = path.substr(0, cut);
    if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
      SetLastErrorFromErrno(errno);
      return false;
    }
  }
  if (!IsFolder(path)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

}  // namespace

BOOL SHGetSpecialFolderPathA(HWND, char* path, int csidl, BOOL create) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  path[0] = '\0';
  const bool verify = !(csidl & CSIDL_FLAG_DONT_VERIFY);
  if (csidl & CSIDL_FLAG_CREATE) create = TRUE;
  std::string folder = FolderOf(csidl & ~(CSIDL_FLAG_CREATE | CSIDL_FLAG_DONT_VERIFY));
  if (folder.empty() || folder[0] != '/') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  if (verify && !IsFolder(folder)) {
    if (!create) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    if (!CreateFolders(folder)) return FALSE;
  }
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
