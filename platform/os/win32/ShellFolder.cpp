#include "platform/os/ShellFolder.h"

#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"
#include "platform/os/ShellFolderSetting.h"

#include <cstdlib>
#include <string>

namespace {

// The flag bits taken off before the folder is looked up; any other bit left in the value makes
// the lookup fail.
constexpr int kFlags = CSIDL_FLAG_CREATE | CSIDL_FLAG_DONT_VERIFY;

// Tests and administrators name the folders in these.
const char* SettingOf(int csidl) {
  switch (csidl) {
    case CSIDL_COMMON_APPDATA:
      return "KELD_COMMON_APPDATA";
    case CSIDL_PROGRAM_FILES_COMMON:
      return "KELD_COMMON_FILES";
    case CSIDL_PERSONAL:
      return "KELD_DOCUMENTS";
    default:
      return nullptr;
  }
}

// Where the levels below the drive (C:\) or the share (\\host\share\) begin.
std::size_t FirstLevel(const std::string& path) {
  if (path.compare(0, 2, "\\\\") != 0) return 3;
  std::size_t share = path.find('\\', 2);
  std::size_t end = share == std::string::npos ? share : path.find('\\', share + 1);
  return end == std::string::npos ? path.size() : end + 1;
}

// All users' application data as the shell finds it, the profile list's
// ProgramData, asked of the registry: the shell brings user32 and the graphics
// libraries into a process that opens no window. Only an existing folder is taken;
// anything else is left to the shell.
bool ProgramDataFolder(char* path) {
  DWORD size = MAX_PATH;
  const LSTATUS read = RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
                                    "ProgramData", RRF_RT_REG_SZ, nullptr, path, &size);
  if (read == ERROR_SUCCESS && IsAbsolutePath(CString(path)) && IsExistingFolder(path)) return true;
  path[0] = '\0';
  return false;
}

}  // namespace

bool IsRootedShellFolder(std::string_view folder) { return IsAbsolutePath(CString(std::string(folder))); }

bool IsExistingFolder(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Every missing level.
bool CreateShellFolders(const std::string& path) {
  for (std::size_t cut = FirstLevel(path); cut <= path.size(); ++cut) {
    if (cut != path.size() && path[cut] != '\\') continue;
    if (!CreateDirectoryA(path.substr(0, cut).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (IsExistingFolder(path.c_str())) return true;
  SetLastError(ERROR_PATH_NOT_FOUND);
  return false;
}

BOOL KeldSHGetSpecialFolderPathA(HWND owner, char* path, int csidl, BOOL create) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  path[0] = '\0';
  const bool verify = !(csidl & CSIDL_FLAG_DONT_VERIFY);
  if (csidl & CSIDL_FLAG_CREATE) create = TRUE;
  const int folder = csidl & ~kFlags;
  const char* setting = SettingOf(folder);
  if (!setting) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const char* value = std::getenv(setting);
  // A setting is given in either separator.
  if (value && *value) return FolderFromSetting(ToNativeSeparators(value).str(), path, verify, create != FALSE);

  if (folder == CSIDL_COMMON_APPDATA && ProgramDataFolder(path)) {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  const int flags = (create ? CSIDL_FLAG_CREATE : 0) | (verify ? 0 : CSIDL_FLAG_DONT_VERIFY);
  HRESULT result = SHGetFolderPathA(owner, folder | flags, nullptr, SHGFP_TYPE_CURRENT, path);
  // S_FALSE: the folder is known but missing.
  if (result != S_OK || (verify && !IsExistingFolder(path))) {
    path[0] = '\0';
    SetLastError(result == S_OK || result == S_FALSE ? ERROR_PATH_NOT_FOUND : HRESULT_CODE(result));
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
