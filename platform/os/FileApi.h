// Files and folders with the shapes of the Windows file API. Paths use "/". Nothing
// here follows a symlink that stands where a file is opened: the family's folders
// are shared by every user, so a link planted in one must not redirect a write.
//
// Security descriptors stand in for what a shared folder needs: a descriptor whose
// access list is the shared-access list (InitializeSharedAccessAcl) makes
// CreateDirectoryA give the folder mode 0777 without sticky bit and, where the file
// system has POSIX ACLs, a default ACL that files and folders made inside inherit;
// CreateFileA gives the file mode 0666. Both are set explicitly, whatever the umask.
// Without security attributes the umask and the parent's default ACL decide.
#ifndef KELD_OS_FILEAPI_H
#define KELD_OS_FILEAPI_H

#include <OstrelKeld/classlib/WinTypes.h>

#ifdef _WIN32
#include "platform/os/win32/SdkHeaders.h"
// shlwapi's own brings the shell's core and user32 into a process that only asks
// whether a file is there; this one asks the file system alone.
extern "C" BOOL KeldPathFileExistsA(const char* path);
#define PathFileExistsA KeldPathFileExistsA
#else
typedef void* HANDLE;
#define INVALID_HANDLE_VALUE ((HANDLE)(std::intptr_t)-1)

#define SECURITY_DESCRIPTOR_REVISION 1

// The access list: every local user may list, read, create, change and delete;
// only the owner (standing for the system and the administrators) may change
// permissions.
struct ACL {
  bool sharedAccess = false;
};
typedef ACL* PACL;
typedef void* PSID;

struct SECURITY_DESCRIPTOR {
  BYTE Revision = 0;
  bool initialised = false;
  BOOL daclPresent = FALSE;
  const ACL* dacl = nullptr;
  PSID group = nullptr;
  BOOL saclPresent = FALSE;
  const ACL* sacl = nullptr;
};
typedef void* PSECURITY_DESCRIPTOR;

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_ALL_ACCESS 0x001F01FFu
#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define FILE_SHARE_DELETE 0x4u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define FILE_ATTRIBUTE_READONLY 0x01u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x400u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

extern "C" {

// Each FALSE on failure with the last error set.
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision);
BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL acl, BOOL defaulted);
BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group, BOOL defaulted);
BOOL SetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL acl, BOOL defaulted);

// One folder; its parent must exist. ERROR_ALREADY_EXISTS when it is there already,
// ERROR_PATH_NOT_FOUND when the parent is missing.
BOOL CreateDirectoryA(const char* path, LPSECURITY_ATTRIBUTES attributes);
// An empty folder.
BOOL RemoveDirectoryA(const char* path);

// Regular files only: a directory, a device or a pipe in its place gives
// ERROR_ACCESS_DENIED, a symlink ERROR_CANT_RESOLVE_FILENAME. The share mode is
// accepted and not enforced (the system has no mandatory sharing).
HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);
DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh);

// Whether a file or folder exists (a symlink counts when its target does).
BOOL PathFileExistsA(const char* path);
// Of the entry itself, not a symlink's target: DIRECTORY, READONLY (no write bit),
// REPARSE_POINT for a symlink, else NORMAL; INVALID_FILE_ATTRIBUTES when missing.
DWORD GetFileAttributesA(const char* path);
// READONLY takes every write bit away; NORMAL gives one back wherever a read bit
// is set, so a shared 0444 file becomes 0666 again.
BOOL SetFileAttributesA(const char* path, DWORD attributes);
BOOL DeleteFileA(const char* path);

}  // extern "C"

// Makes acl the shared-access list above; FALSE on failure with the last error set.
BOOL InitializeSharedAccessAcl(PACL acl);
#endif  // _WIN32

#endif
