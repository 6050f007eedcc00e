/*
 * Creates a folder with the shared access list, or applies the list to one already there. Creation
 * comes first, and its ERROR_ALREADY_EXISTS alone leads on to ApplySharedAccess, so no earlier
 * existence check can go out of date.
 */
#include "platform/os/SharedAccessMode.h"

#include "platform/os/LastError.h"
#include "platform/os/SharedAccessSecurity.h"
#include "platform/os/win32/SharedAccessApply.h"

FolderRepair RepairSharedFolderA(const char* path, unsigned* oldMode, DWORD* error) {
  *oldMode = 0;  // Windows has no mode bits to report
  *error = ERROR_SUCCESS;
  SharedAccessSecurity security;
  if (CreateDirectoryA(path, security.Attributes())) return FolderRepair::Created;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    *error = GetLastError();
    return FolderRepair::Failed;
  }
  bool alreadyShared = false;
  *error = ApplySharedAccess(path, SharedEntry::Folder, &alreadyShared);
  if (*error) return FolderRepair::Failed;
  return alreadyShared ? FolderRepair::AlreadyShared : FolderRepair::Repaired;
}
