// The shared access of the family's folders and files on this system: folders mode
// 0777 without sticky or set-group bit and, where the file system has POSIX ACLs, a
// default ACL that files and folders made inside inherit; files mode 0666. Set
// through an open descriptor, so it reaches the entry that was opened and checked,
// never whatever its name points at by now.
#ifndef KELD_OS_SHAREDACCESSMODE_H
#define KELD_OS_SHAREDACCESSMODE_H

// Each false with errno set when the caller may not (EPERM: not the owner).
bool SetSharedFolderAccess(int folderFd);
bool SetSharedFileAccess(int fileFd);  // any descriptor of the file, O_PATH too

// Whether the folder has that access already; its mode bits go to mode.
bool HasSharedFolderAccess(int folderFd, unsigned* mode);

#endif
