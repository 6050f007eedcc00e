/*
 * Turns a shell folder id into a path and makes folders level by level. SHGetSpecialFolderPathA
 * strips the flag bits from the id, has FolderOf pick the folder from the environment or a
 * default, and hands it to FolderFromSetting with the caller's buffer. The documents folder is
 * tried in order: KELD_DOCUMENTS, the user-dirs.dirs file, then Documents under the home folder.
 */
#include "platform/os/ShellFolder.h"

#include "platform/os/LastError.h"
#include "platform/os/ShellFolderSetting.h"
#include "platform/os/posix/ErrnoMapping.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// HOME wins over the password entry; empty when neither gives a folder, which callers must test
// before appending to it.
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
  // A relative XDG_CONFIG_HOME is ignored like an unset one, so the result never depends on the
  // current folder through it.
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
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // value.
        text += value[++i];
      } else if (value[i] == '"') {
        closed = true;
        break;
      } else {
        text += value[i];
      }
    }
    if (!closed) continue;
    // With home /home/u, "$HOME/Docs" gives /home/u/Docs. The check of the sixth character keeps
    // "$HOMEX/Docs" from matching; it is then skipped as not absolute.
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

// An environment variable's value, or fallback when it is unset or empty.
const char* EnvOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string DocumentsFolder() {
  std::string value = Env("KELD_DOCUMENTS");
  if (!value.empty()) return value;
  std::string home = HomeFolder();
  value = XdgDocumentsFolder(home);
  if (!value.empty()) return value;
  return home.empty() ? "" : home + "/Documents";
}

// The folder of a shell folder id. Settings reads ask on every access, so the
// environment's folders are not copied; storage holds one that had to be formed.
std::string_view FolderOf(int csidl, std::string& storage) {
  // The view points into the environment or into storage, so it holds only while storage lives and
  // the variable is unchanged. An unknown id gives an empty view.
  switch (csidl) {
    case CSIDL_COMMON_APPDATA:
      return EnvOr("KELD_COMMON_APPDATA", "/var/lib");
    case CSIDL_PROGRAM_FILES_COMMON:
      return EnvOr("KELD_COMMON_FILES", "/opt");
    case CSIDL_PERSONAL:
      storage = DocumentsFolder();
      return storage;
    default:
      return {};
  }
}

}  // namespace

bool IsRootedShellFolder(std::string_view folder) { return !folder.empty() && folder[0] == '/'; }

bool IsExistingFolder(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p.
bool CreateShellFolders(const std::string& path) {
  // Starting at 1 skips the root slash: "/a/b" makes "/a" at cut 2 and "/a/b" at cut 4.
  for (size_t cut = 1; cut <= path.size(); ++cut) {
    if (cut != path.size() && path[cut] != '/') continue;
    std::string level = path.substr(0, cut);
    if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
      SetLastErrorFromErrno(errno);
      return false;
    }
  }
  // EEXIST also comes from a plain file of that name, and an empty path makes nothing, so the end
  // result is checked.
  if (!IsExistingFolder(path.c_str())) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

BOOL SHGetSpecialFolderPathA(HWND, char* path, int csidl, BOOL create) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool verify = !(csidl & CSIDL_FLAG_DONT_VERIFY);
  // The flag in the id asks for creation just as the argument does; either is enough.
  if (csidl & CSIDL_FLAG_CREATE) create = TRUE;
  std::string storage;
  std::string_view folder = FolderOf(csidl & ~(CSIDL_FLAG_CREATE | CSIDL_FLAG_DONT_VERIFY), storage);
  return FolderFromSetting(folder, path, verify, create != FALSE);
}
