/*
 * Turns a configured folder name into a checked path in the caller's buffer, relying on the
 * system's backend for the rooted test, the existence test and the creation.
 */
#include "platform/os/ShellFolderSetting.h"

#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"

#include <cstring>

namespace {

// The shortest root, which keeps its separator: "/" or "C:\".
constexpr std::size_t kShortestRoot = kPathSeparator == '/' ? 1 : 3;

}  // namespace

BOOL FolderFromSetting(std::string_view folder, char* path, bool verify, bool create) {
  path[0] = '\0';
  if (!IsRootedShellFolder(folder)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  while (folder.size() > kShortestRoot && folder.back() == kPathSeparator) folder.remove_suffix(1);
  if (folder.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  std::memcpy(path, folder.data(), folder.size());
  path[folder.size()] = '\0';
  if (verify && !IsExistingFolder(path)) {
    // CreateShellFolders leaves its own reason, so the error is set here only when nothing is to
    // be made.
    if (!create) SetLastError(ERROR_PATH_NOT_FOUND);
    if (!create || !CreateShellFolders(path)) {
      path[0] = '\0';
      return FALSE;
    }
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
