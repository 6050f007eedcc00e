/*
 * Carries out Windows file calls with POSIX ones: a handle is the descriptor number itself, and
 * errno values become Windows codes in the last error. The security calls fill in the caller's own
 * SECURITY_DESCRIPTOR, which must be initialised before a list or group is set in it.
 * CreateDirectoryA and CreateFileA look in it only for an ACL marked as shared, and then widen
 * access through an open descriptor. A handle from CreateFileA stays open until CloseHandle.
 */
#include "platform/os/FileApi.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"
#include "platform/os/SharedAccessMode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Shared access needs the whole chain: an initialised descriptor, a DACL marked present, a list
// given, and that list marked by InitializeSharedAccessAcl. Anything less leaves a new entry with
// the mode it was created with.
bool IsSharedAccess(LPSECURITY_ATTRIBUTES attributes) {
  if (!attributes || !attributes->lpSecurityDescriptor) return false;
  auto* descriptor = static_cast<const SECURITY_DESCRIPTOR*>(attributes->lpSecurityDescriptor);
  return descriptor->initialised && descriptor->daclPresent && descriptor->dacl &&
         descriptor->dacl->sharedAccess;
}

BOOL Fail(int error) {
  SetLastErrorFromErrno(error);
  return FALSE;
}

// The path of an open descriptor, through which path-only calls reach the very
// entry opened rather than whatever the name points at by now.
void FdPath(int fd, char (&buffer)[64]) { std::snprintf(buffer, sizeof buffer, "/proc/self/fd/%d", fd); }

// Descriptor 0 makes a null handle, so a failed open is told by INVALID_HANDLE_VALUE, not by null.
int ToFd(HANDLE handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }

// The callers' SECURITY_DESCRIPTOR behind a handle, once it is initialised.
SECURITY_DESCRIPTOR* Initialised(PSECURITY_DESCRIPTOR handle) {
  auto* descriptor = static_cast<SECURITY_DESCRIPTOR*>(handle);
  return descriptor && descriptor->initialised ? descriptor : nullptr;
}

// Sets one of a descriptor's two access lists, the DACL or the SACL.
BOOL SetAccessList(PSECURITY_DESCRIPTOR handle, BOOL present, PACL acl, BOOL SECURITY_DESCRIPTOR::*isPresent,
                   const ACL* SECURITY_DESCRIPTOR::*list) {
  SECURITY_DESCRIPTOR* descriptor = Initialised(handle);
  if (!descriptor) return Fail(EINVAL);
  descriptor->*isPresent = present;
  // A list passed with present FALSE is dropped. Only the pointer is kept, so the ACL must live as
  // long as the descriptor is used.
  descriptor->*list = present ? acl : nullptr;
  return TRUE;
}

}  // namespace

BOOL InitializeSharedAccessAcl(PACL acl) {
  if (!acl) return Fail(EINVAL);
  acl->sharedAccess = true;
  return TRUE;
}

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR handle, DWORD revision) {
  auto* descriptor = static_cast<SECURITY_DESCRIPTOR*>(handle);
  if (!descriptor) return Fail(EINVAL);
  if (revision != SECURITY_DESCRIPTOR_REVISION) {
    SetLastError(ERROR_INVALID_PARAMETER);  // the system's "unknown revision"
    return FALSE;
  }
  *descriptor = SECURITY_DESCRIPTOR{};
  descriptor->Revision = static_cast<BYTE>(revision);
  // The setters and IsSharedAccess refuse a descriptor without this flag.
  descriptor->initialised = true;
  return TRUE;
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR handle, BOOL present, PACL acl, BOOL) {
  return SetAccessList(handle, present, acl, &SECURITY_DESCRIPTOR::daclPresent, &SECURITY_DESCRIPTOR::dacl);
}

BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR handle, PSID group, BOOL) {
  SECURITY_DESCRIPTOR* descriptor = Initialised(handle);
  if (!descriptor) return Fail(EINVAL);
  descriptor->group = group;
  return TRUE;
}

BOOL SetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR handle, BOOL present, PACL acl, BOOL) {
  return SetAccessList(handle, present, acl, &SECURITY_DESCRIPTOR::saclPresent, &SECURITY_DESCRIPTOR::sacl);
}

BOOL CreateDirectoryA(const char* path, LPSECURITY_ATTRIBUTES attributes) {
  if (!path || !*path) return Fail(ENOENT);
  if (mkdir(path, kSharedFolderMode) != 0) {
    // Windows tells a missing parent apart from a missing file.
    if (errno == ENOENT) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    return Fail(errno);
  }
  if (IsSharedAccess(attributes)) {
    // Set on the folder just made, not on whatever may stand at its name by now.
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      SetSharedFolderAccess(fd);
      close(fd);
    }
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL RemoveDirectoryA(const char* path) {
  // A folder that still has entries is not removed: ENOTEMPTY becomes ERROR_DIR_NOT_EMPTY.
  if (!path || rmdir(path) != 0) return Fail(path ? errno : EINVAL);
  return TRUE;
}

HANDLE CreateFileA(const char* path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES attributes,
                   DWORD disposition, DWORD, HANDLE) {
  if (!path || !*path) {
    SetLastErrorFromErrno(ENOENT);
    return INVALID_HANDLE_VALUE;
  }
  const bool write = (access & (GENERIC_WRITE | FILE_ALL_ACCESS)) != 0;
  const bool read = (access & (GENERIC_READ | FILE_ALL_ACCESS)) != 0;
  int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;  // a planted pipe must not hang us
  flags |= write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;

  int fd = -1;
  bool created = false;
  switch (disposition) {
    case CREATE_NEW:
      fd = open(path, flags | O_CREAT | O_EXCL, kSharedFileMode);
      created = fd >= 0;
      break;
    case OPEN_EXISTING:
      fd = open(path, flags);
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
      // O_EXCL tells a file made here from one already there: only a new one may get shared
      // access, and only an old one is emptied or reported as existing.
      fd = open(path, flags | O_CREAT | O_EXCL, kSharedFileMode);
      created = fd >= 0;
      // Without O_CREAT, a file removed since the first try makes the call fail. A symlink at the
      // name also lands here, and O_NOFOLLOW then refuses it with ELOOP.
      if (fd < 0 && errno == EEXIST) fd = open(path, flags);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    // As the API: a file in the way of CREATE_NEW, a missing folder on the way.
    if (errno == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else if (errno == ENOENT && disposition != OPEN_EXISTING) {
      SetLastError(ERROR_PATH_NOT_FOUND);
    } else {
      SetLastErrorFromErrno(errno);
    }
    return INVALID_HANDLE_VALUE;
  }
  struct stat info {};
  // Asked of the descriptor, so the answer is about the file in hand whatever happens to its name.
  // A folder can be opened for reading, so it too is turned away here.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // O_NONBLOCK served only the open; callers get a handle with ordinary blocking behaviour.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (created && IsSharedAccess(attributes)) SetSharedFileAccess(fd);
  // Emptied only after the type check, which is why O_TRUNC is not among the open flags.
  if (disposition == CREATE_ALWAYS && !created && ftruncate(fd, 0) != 0) {
    int error = errno;
    close(fd);
    SetLastErrorFromErrno(error);
    return INVALID_HANDLE_VALUE;
  }
  // As the API: opening an existing file "always" reports that it existed.
  SetLastError(!created && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

BOOL CloseHandle(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || close(ToFd(handle)) != 0) return Fail(EBADF);
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
  struct stat info {};
  if (handle == INVALID_HANDLE_VALUE || fstat(ToFd(handle), &info) != 0) {
    SetLastErrorFromErrno(EBADF);
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<std::uint64_t>(info.st_size);
  // A file of 5 GiB, 0x140000000 bytes, gives 1 here and 0x40000000 as the return value.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL PathFileExistsA(const char* path) {
  struct stat info {};
  // stat follows symlinks, so a link whose target is gone counts as missing, though
  // GetFileAttributesA still finds the link.
  return path && *path && stat(path, &info) == 0;
}

DWORD GetFileAttributesA(const char* path) {
  struct stat info {};
  if (!path || lstat(path, &info) != 0) {
    SetLastErrorFromErrno(path ? errno : EINVAL);
    return INVALID_FILE_ATTRIBUTES;
  }
  // lstat describes the link itself, so nothing is said about its target, not even whether it is a
  // folder.
  if (S_ISLNK(info.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Read-only means that nobody has a write bit: 0444 counts, 0644 does not. Whether this process
  // may write is not asked.
  if (!(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesA(const char* path, DWORD attributes) {
  if (!path) return Fail(EINVAL);
  // O_PATH needs no read permission on the file. With O_NOFOLLOW it opens a symlink itself, which
  // the check below then refuses.
  int fd = open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Fail(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISLNK(info.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  mode_t mode = info.st_mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    // Write is given to whoever can read, so 0440 becomes 0660 and 0444 becomes 0666.
    if (mode & S_IRUSR) mode |= S_IWUSR;
    if (mode & S_IRGRP) mode |= S_IWGRP;
    if (mode & S_IROTH) mode |= S_IWOTH;
  }
  char fdPath[64];
  FdPath(fd, fdPath);
  // fchmod does not take an O_PATH descriptor, so the mode is changed through its /proc path.
  int result = chmod(fdPath, mode);
  int error = errno;
  close(fd);
  if (result != 0) return Fail(error);
  return TRUE;
}

BOOL DeleteFileA(const char* path) {
  struct stat info {};
  if (!path || lstat(path, &info) != 0) return Fail(path ? errno : EINVAL);
  // Folders are left to RemoveDirectoryA; EISDIR reaches the caller as ERROR_ACCESS_DENIED. A
  // symlink to a folder passes, and unlink removes only the link.
  if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
  if (unlink(path) != 0) return Fail(errno);
  return TRUE;
}
