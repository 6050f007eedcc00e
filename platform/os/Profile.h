// The profile (INI file) functions: the shapes and Windows semantics of
// GetPrivateProfileStringA and its kin, under names of their own (a Windows build
// keeps this engine beside the system's), and what Windows lacks for files that
// several programs of several users share: every write is a read-modify-write
// under a lock on the folder, published by writing a temporary file beside it,
// fsync and rename, so that concurrent writers of different keys keep each other's
// keys and a crash never leaves a damaged file.
// Paths may use "\\" for "/". A name without a folder is a file of the Windows
// folder in the Windows build, as the system's functions have it; on Linux, which
// has no such folder, it is a file of the current folder. A file larger than
// kMaxProfileFileSize (ProfileStorage.h) reads as missing and refuses writes
// (ERROR_FILE_TOO_LARGE); a writer that cannot get the lock in kProfileLockWaitMs
// fails with ERROR_SHARING_VIOLATION; a file this process may not write, or with a second
// name (hard link), refuses writes with ERROR_ACCESS_DENIED. No exception leaves
// these functions.
#ifndef KELD_OS_PROFILE_H
#define KELD_OS_PROFILE_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <functional>
#include <string>

// Copies the value of key in section (both compared ignoring case, first match
// wins, the value trimmed and one pair of enclosing quotes removed) into buffer, or
// defaultValue when there is none. Returns the number of characters copied without
// the NUL; a value that does not fit is cut to size-1 characters and size-1 is
// returned, as the API does. A null key copies the section's key names, a null
// section the section names, each NUL-terminated with a final extra NUL. As on
// Windows, a list that does not fit, or fills the buffer to its last byte, is cut:
// it ends in two NULs and size-2 is returned. A missing file's list is one NUL,
// with nothing after it touched.
DWORD KeldGetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, DWORD size, const char* fileName);

// Writes key=value in section, creating the file and the section when missing. A
// null value removes the key (every copy of it in the section that reads see), a
// null key removes the section (every section of the name). FALSE on failure with
// the last error set; a name or value holding a line end is refused
// (ERROR_INVALID_PARAMETER), since it would write lines of its own. As on Windows,
// a null section fails with ERROR_FILE_NOT_FOUND and an empty file name with
// ERROR_ACCESS_DENIED (both writes here), and a removal from a file that does not
// exist leaves it existing and empty.
BOOL KeldWritePrivateProfileString(const char* section, const char* key, const char* value,
                                   const char* fileName);

// Replaces the entries of section with text: "key=value" strings, each
// NUL-terminated, the list ending in an extra NUL. A null text removes the section.
BOOL KeldWritePrivateProfileSection(const char* section, const char* text, const char* fileName);

// The primitive under every write above: reads the file's bytes (empty when it
// does not exist), lets edit change them, and publishes the result under the lock.
// edit returns false to leave the file as it is. Shared-folder safety (no symlink
// or hard link followed, the mode, owner and ACL of the file replaced kept and a
// new file in a shared folder made 0666, another user's file in a sticky folder,
// or on Windows one that another program holds open without delete sharing,
// rewritten in place under a rollback journal) is applied here, so other INI
// editors use it too. The lock is flock on the folder itself; the text
// given to edit is the file's bytes as stored (use the rules of
// platform/os/ProfileParser.h to change them).
BOOL RewriteProfileFile(const char* fileName, const std::function<bool(std::string&)>& edit);

#endif
