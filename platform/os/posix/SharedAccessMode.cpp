#include "platform/os/SharedAccessMode.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// A file in a folder that not everyone may write (an administrator's, such as a
// site policy under /etc) is not a shared file.
constexpr mode_t kPrivateFileMode = 0644;
// What the family's programs give files others read: readable by group and other.
constexpr mode_t kReadableByAll = S_IRGRP | S_IROTH;
const char kSharedDefaultAcl[] = "u::rwx,g::rwx,o::rwx";

// The path of an open descriptor, through which path-only calls reach the very
// entry opened.
void FdPath(int fd, char (&buffer)[64]) { std::snprintf(buffer, sizeof buffer, "/proc/self/fd/%d", fd); }

bool NoAclsHere(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

}  // namespace

bool SetSharedFolderAccess(int folderFd) {
  if (fchmod(folderFd, kSharedFolderMode) != 0) return false;  // umask-proof, no sticky bit
  acl_t acl = acl_from_text(kSharedDefaultAcl);
  if (!acl) return false;
  char path[64];
  FdPath(folderFd, path);
  // New entries inherit the default ACL and the creator's umask is then ignored: a file created
  // with 0666 stays 0666 even under umask 022.
  int result = acl_set_file(path, ACL_TYPE_DEFAULT, acl);
  // Saved because acl_free may overwrite errno before it is examined and handed to the caller.
  int error = errno;
  acl_free(acl);
  // A file system without POSIX ACLs keeps the plain modes, which give the same rights.
  if (result != 0 && !NoAclsHere(error)) {
    errno = error;
    return false;
  }
  return true;
}

bool SetSharedFileAccess(int fileFd) {
  if (fchmod(fileFd, kSharedFileMode) == 0) return true;
  if (errno != EBADF) return false;
  char path[64];  // an O_PATH descriptor
  FdPath(fileFd, path);
  return chmod(path, kSharedFileMode) == 0;
}

bool HasSharedFolderAccess(int folderFd, unsigned* mode) {
  struct stat info {};
  if (fstat(folderFd, &info) != 0) return false;
  if (mode) *mode = info.st_mode & 07777;
  // The match is exact, special bits included: 01777 fails, since the sticky bit would stop users
  // from deleting each other's files.
  if ((info.st_mode & 07777) != kSharedFolderMode) return false;
  char path[64];
  FdPath(folderFd, path);
  acl_t found = acl_get_file(path, ACL_TYPE_DEFAULT);
  // Where ACLs are unsupported, the mode that just matched is all there is to check; other errors
  // count as not shared.
  if (!found) return NoAclsHere(errno);
  acl_t wanted = acl_from_text(kSharedDefaultAcl);
  bool same = wanted && acl_cmp(found, wanted) == 0;
  acl_free(found);
  if (wanted) acl_free(wanted);
  return same;
}

bool MayShareMovedFile(const struct stat& file) {
  return S_ISREG(file.st_mode) && file.st_nlink == 1 && (file.st_mode & kReadableByAll) == kReadableByAll;
}

namespace {

// The file's extra rights go with it; a minimal ACL is just the mode, set anyway.
bool CopyAcl(int from, int to) {
  acl_t acl = acl_get_fd(from);
  if (!acl) return NoAclsHere(errno) || errno == ENOSYS;
  bool ok = true;
  if (acl_equiv_mode(acl, nullptr) == 1) ok = acl_set_fd(to, acl) == 0;
  int saved = errno;
  acl_free(acl);
  errno = saved;
  return ok;
}

}  // namespace

bool KeepFileAccess(int fromFd, const struct stat& from, int toFd) {
  // Owner first, as a change of owner clears bits the mode below sets. Only root
  // gives another user's file back to its owner; a member of the file's group
  // still gives the group back.
  if (fchown(toFd, from.st_uid, from.st_gid) != 0 && fchown(toFd, static_cast<uid_t>(-1), from.st_gid) != 0) {
    // Stays the writer's, with the mode the file had.
  }
  if (!CopyAcl(fromFd, toFd)) return false;
  // A set-id bit would make the writer's own copy of a text another user chose a
  // program that runs as the writer.
  return fchmod(toFd, from.st_mode & 0777) == 0;
}

bool SetNewFileAccess(int fileFd, const struct stat& folder) {
  if (folder.st_mode & S_IWOTH) return fchmod(fileFd, kSharedFileMode) == 0;
  return fchmod(fileFd, kPrivateFileMode) == 0;
}

unsigned CompanionFileMode(const struct stat& file) {
  return (file.st_mode & S_IWOTH) ? kSharedFileMode : ((file.st_mode & 0444) | S_IWUSR);
}

FolderRepair RepairSharedFolderA(const char* path, std::string* formerAccess, DWORD* error) {
  formerAccess->clear();
  *error = ERROR_SUCCESS;
  bool made = mkdir(path, 0700) == 0;  // opened to everyone below, once it is known to be ours
  if (!made && errno != EEXIST) {
    *error = Win32ErrorFromErrno(errno);
    return FolderRepair::Failed;
  }
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    int failure = errno;
    struct stat entry {};
    if (lstat(path, &entry) == 0) failure = S_ISLNK(entry.st_mode) ? ELOOP : ENOTDIR;
    *error = failure == ENOTDIR ? ERROR_DIRECTORY : Win32ErrorFromErrno(failure);
    return FolderRepair::Failed;
  }
  FolderRepair result = FolderRepair::Created;
  unsigned oldMode = 0;
  if (!made) result = HasSharedFolderAccess(fd, &oldMode) ? FolderRepair::AlreadyShared : FolderRepair::Repaired;
  if (result == FolderRepair::Repaired) {
    char text[24];
    std::snprintf(text, sizeof text, "mode was %04o", oldMode);
    *formerAccess = text;
  }
  if (result != FolderRepair::AlreadyShared && !SetSharedFolderAccess(fd)) {
    *error = Win32ErrorFromErrno(errno);
    result = FolderRepair::Failed;
  }
  close(fd);
  return result;
}
