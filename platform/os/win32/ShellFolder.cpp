/*
 * Resolves a few special folders to a path, taking an environment variable first and asking the
 * shell only when that is unset or empty. A setting that is present but unusable makes the call
 * fail; the shell is not tried instead. Either way the caller's buffer holds a path on success and
 * an empty string on failure, with the reason in the last error.
 */
#include "platform/os/ShellFolder.h"

#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"

#include <cstdlib>
#include <cstring>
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

bool IsFolder(const CString& path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where the levels below the drive (C:\) or the share (\\host\share\) begin.
std::size_t FirstLevel(const std::string& path) {
  if (path.compare(0, 2, "\\\\") != 0) return 3;
  std::size_t share = path.find('\\', 2);
  std::size_t end = share == std::string::npos ? share : path.find('\\', share + 1);
  return end == std::string::npos ? path.size() : end + 1;
}

// Every missing level, with the default rights, as the shell creates a missing
// special folder.
bool CreateFolders(const CString& folder) {
  const std::string path = folder.str();
  // For C:\A\B the cuts fall at 4 and 6, creating C:\A and then C:\A\B, parents first.
  for (std::size_t cut = FirstLevel(path); cut <= path.size(); ++cut) {
    if (cut != path.size() && path[cut] != '\\') continue;
    if (!CreateDirectoryA(path.substr(0, cut).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  // ERROR_ALREADY_EXISTS is also reported for a plain file of that name, so the end result is
  // checked.
  if (IsFolder(folder)) return true;
  SetLastError(ERROR_PATH_NOT_FOUND);
  return false;
}

// The folder a setting names; FALSE when it is no drive or share path.
BOOL FromSetting(const char* value, char* path, bool verify, bool create) {
  CString folder = ToNativeSeparators(value);
  if (!IsAbsolutePath(folder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // A drive's root keeps its separator.
  while (folder.GetLength() > 3 && IsPathSeparator(folder[folder.GetLength() - 1]))
    folder = folder.Left(folder.GetLength() - 1);
  // At most 259 characters pass, which with the terminator fill a buffer of MAX_PATH.
  if (folder.GetLength() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  // Without verification the path is returned unchecked, and create has no effect.
  if (verify && !IsFolder(folder)) {
    if (!create) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    if (!CreateFolders(folder)) return FALSE;
  }
  std::memcpy(path, folder.GetString(), static_cast<std::size_t>(folder.GetLength()) + 1);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace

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
  if (value && *value) return FromSetting(value, path, verify, create != FALSE);

  // The flags are rebuilt because create may come from the parameter as well as from the csidl.
  const int flags = (create ? CSIDL_FLAG_CREATE : 0) | (verify ? 0 : CSIDL_FLAG_DONT_VERIFY);
  HRESULT result = SHGetFolderPathA(owner, folder | flags, nullptr, SHGFP_TYPE_CURRENT, path);
  // S_FALSE: the folder is known but missing.
  if (result != S_OK || (verify && !IsFolder(path))) {
    path[0] = '\0';
    // HRESULT_CODE keeps the low 16 bits, so 0x80070005 becomes 5, ERROR_ACCESS_DENIED.
    SetLastError(result == S_OK || result == S_FALSE ? ERROR_PATH_NOT_FOUND : HRESULT_CODE(result));
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
