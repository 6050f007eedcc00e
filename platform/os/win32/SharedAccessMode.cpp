/*
 * Creates a folder with the shared access list or, where the name is taken, gives that list to the
 * folder standing there, and reports which happened.
 */
#include "platform/os/SharedAccessMode.h"

#include "platform/os/LastError.h"
#include "platform/os/SharedAccessSecurity.h"
#include "platform/os/win32/SharedAccessApply.h"

FolderRepair RepairSharedFolderA(const char* path, std::string* formerAccess, DWORD* error) {
  formerAccess->clear();
  *error = ERROR_SUCCESS;
  SharedAccessSecurity security;
  // Creating first, rather than looking first, leaves no gap between check and creation.
  if (CreateDirectoryA(path, security.Attributes())) return FolderRepair::Created;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    *error = GetLastError();
    return FolderRepair::Failed;
  }
  bool alreadyShared = false;
  std::string before;
  *error = ApplySharedAccess(path, SharedEntry::Folder, &alreadyShared, &before);
  if (*error) return FolderRepair::Failed;
  // Nothing was changed, so formerAccess stays empty.
  if (alreadyShared) return FolderRepair::AlreadyShared;
  *formerAccess = before.empty() ? "access list unreadable" : "access list was " + before;
  return FolderRepair::Repaired;
}
