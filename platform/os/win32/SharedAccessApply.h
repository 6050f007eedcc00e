// Giving an existing file or folder the shared access list, through a handle of
// the entry itself: a reparse point standing at the name is refused, never followed.
#ifndef KELD_OS_WIN32_SHAREDACCESSAPPLY_H
#define KELD_OS_WIN32_SHAREDACCESSAPPLY_H

#include <OstrelKeld/classlib/WinTypes.h>

enum class SharedEntry { File, Folder };

// ERROR_SUCCESS, or why not: ERROR_CANT_RESOLVE_FILENAME for a reparse point,
// ERROR_DIRECTORY for a file where a folder was wanted, the system's code else.
// With alreadyShared, an entry whose list grants all of it already is left as it
// is and *alreadyShared set.
DWORD ApplySharedAccess(const char* path, SharedEntry kind, bool* alreadyShared = nullptr);

#endif
