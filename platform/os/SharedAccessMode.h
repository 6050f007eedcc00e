// The shared access of the family's folders and files on this system: folders mode
// 0777 without sticky or set-group bit and, where the file system has POSIX ACLs, a
// default ACL that files and folders made inside inherit; files mode 0666. Set
// through an open descriptor, so it reaches the entry that was opened and checked,
// never whatever its name points at by now.
#ifndef KELD_OS_SHAREDACCESSMODE_H
#define KELD_OS_SHAREDACCESSMODE_H

#include <OstrelKeld/classlib/WinTypes.h>

#ifndef _WIN32
// Each false with errno set when the caller may not (EPERM: not the owner).
bool SetSharedFolderAccess(int folderFd);
bool SetSharedFileAccess(int fileFd);  // any descriptor of the file, O_PATH too

// Whether the folder has that access already; its mode bits go to mode.
bool HasSharedFolderAccess(int folderFd, unsigned* mode);
#endif

enum class FolderRepair { Created, Repaired, AlreadyShared, Failed };

// Makes path (its parent existing) a folder with shared access: made when it is
// missing, given the mode and the default ACL (on Windows the shared access list
// of SharedAccessSecurity.h, oldMode then 0) when it lacks them. A symlink at
// path is never followed and fails (ERROR_CANT_RESOLVE_FILENAME), as does a file
// (ERROR_DIRECTORY). The mode it had goes to oldMode, a failure's code to error.
FolderRepair RepairSharedFolderA(const char* path, unsigned* oldMode, DWORD* error);

#endif
