/*
 * Opens folders and files to every user through mode bits, plus a default ACL on folders, and
 * checks whether a folder already has both. RepairSharedFolderA creates or opens the folder, then
 * checks and changes it through that one descriptor, so a rename in between cannot redirect the
 * change.
 */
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

constexpr mode_t kSharedFolderMode = 0777;
constexpr mode_t kSharedFileMode = 0666;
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

FolderRepair RepairSharedFolderA(const char* path, unsigned* oldMode, DWORD* error) {
  *oldMode = 0;
  *error = ERROR_SUCCESS;
  bool made = mkdir(path, 0700) == 0;  // opened to everyone below, once it is known to be ours
  if (!made && errno != EEXIST) {
    *error = Win32ErrorFromErrno(errno);
    return FolderRepair::Failed;
  }
  // O_NOFOLLOW refuses a link as the last path component, so access is never widened on a folder
  // elsewhere.
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    int failure = errno;
    struct stat entry {};
    if (lstat(path, &entry) == 0) failure = S_ISLNK(entry.st_mode) ? ELOOP : ENOTDIR;
    *error = failure == ENOTDIR ? ERROR_DIRECTORY : Win32ErrorFromErrno(failure);
    return FolderRepair::Failed;
  }
  FolderRepair result = FolderRepair::Created;
  // For a folder made here the check is skipped and oldMode stays 0.
  if (!made) result = HasSharedFolderAccess(fd, oldMode) ? FolderRepair::AlreadyShared : FolderRepair::Repaired;
  if (result != FolderRepair::AlreadyShared && !SetSharedFolderAccess(fd)) {
    *error = Win32ErrorFromErrno(errno);
    result = FolderRepair::Failed;
  }
  close(fd);
  return result;
}
