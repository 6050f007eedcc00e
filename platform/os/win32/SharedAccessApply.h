// Giving an existing file or folder the shared access list, through a handle of
// the entry itself: a reparse point standing at the name is refused, never followed.
#ifndef KELD_OS_WIN32_SHAREDACCESSAPPLY_H
#define KELD_OS_WIN32_SHAREDACCESSAPPLY_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <string>

enum class SharedEntry { File, Folder };

// ERROR_SUCCESS, or why not: ERROR_CANT_RESOLVE_FILENAME for a reparse point,
// ERROR_DIRECTORY for a file where a folder was wanted, the system's code else.
// With alreadyShared, an entry whose list grants all of it already is left as it
// is and *alreadyShared set. formerList, when given, gets the list the entry had,
// as text (empty when it could not be read).
DWORD ApplySharedAccess(const char* path, SharedEntry kind, bool* alreadyShared = nullptr,
                        std::string* formerList = nullptr);

enum class MovedFileAccess { Inherited, OtherNames, OwnAccess };

// A file moved into a shared folder takes what its new folder hands down, but only
// where all it had was handed down by the folder it came from: a file with other
// names (a hard link to a file elsewhere) or with an access list of its own
// (protected, or holding entries of its own) keeps it, so that a move never widens
// a file's access. Refused as above for a reparse point; ERROR_SUCCESS with
// *access saying which it was.
DWORD InheritMovedFileAccess(const char* path, MovedFileAccess* access);
// The same judgement of a file, changing nothing.
DWORD JudgeMovedFileAccess(const char* path, MovedFileAccess* access);

#endif
