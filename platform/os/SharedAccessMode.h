// The shared access of the family's folders and files on this system: folders mode
// 0777 without sticky or set-group bit and, where the file system has POSIX ACLs, a
// default ACL that files and folders made inside inherit; files mode 0666. Set
// through an open descriptor, so it reaches the entry that was opened and checked,
// never whatever its name points at by now.
#ifndef KELD_OS_SHAREDACCESSMODE_H
#define KELD_OS_SHAREDACCESSMODE_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <string>

#ifndef _WIN32
struct stat;

inline constexpr unsigned kSharedFolderMode = 0777;
inline constexpr unsigned kSharedFileMode = 0666;

// Each false with errno set when the caller may not (EPERM: not the owner).
bool SetSharedFolderAccess(int folderFd);
bool SetSharedFileAccess(int fileFd);  // any descriptor of the file, O_PATH too

// Whether the folder has that access already; its mode bits go to mode.
bool HasSharedFolderAccess(int folderFd, unsigned* mode);

// Whether a file moved into a shared folder may get shared access: a regular
// file with one name that every user could read already (as the family's programs
// make them). Any other keeps its mode, so that a move never widens what a user
// may read: a restricted file renamed into the former folder by another user, or
// a second name of a file elsewhere.
bool MayShareMovedFile(const struct stat& file);

// A new copy (toFd) of a file that replaces it (from, open as fromFd) gets its
// access: its mode (never a set-id bit), its POSIX ACL, and its owner and group
// where this process may give them. False with errno set when it cannot.
bool KeepFileAccess(int fromFd, const struct stat& from, int toFd);

// A file new in folder: shared access where every user may add files there;
// elsewhere (an administrator's folder) writable by its owner only.
bool SetNewFileAccess(int fileFd, const struct stat& folder);

// The mode of a file that holds a copy of file's text beside it (a rollback
// journal): readable by whoever may read file, writable by others only when they
// may write file too, so that nobody gains a way into it.
unsigned CompanionFileMode(const struct stat& file);
#endif

enum class FolderRepair { Created, Repaired, AlreadyShared, Failed };

// Makes path (its parent existing) a folder with shared access: made when it is
// missing, given the mode and the default ACL (on Windows the shared access list
// of SharedAccessSecurity.h) when it lacks them. A symlink at path is never
// followed and fails (ERROR_CANT_RESOLVE_FILENAME), as does a file
// (ERROR_DIRECTORY). What access a repaired folder had goes to formerAccess, in
// the system's own terms ("mode was 0755", "access list was D:..."), a failure's
// code to error.
FolderRepair RepairSharedFolderA(const char* path, std::string* formerAccess, DWORD* error);

#endif
