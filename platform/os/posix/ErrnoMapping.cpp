#include "platform/os/posix/ErrnoMapping.h"

#include "platform/os/LastError.h"

#include <cerrno>

namespace {

struct ErrnoRow {
  int error;
  DWORD code;
};

const ErrnoRow kErrnoMap[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EISDIR, ERROR_ACCESS_DENIED},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EBUSY, ERROR_BUSY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EBADF, ERROR_INVALID_HANDLE},
    // What starting a program can meet: a command line over the system's limit,
    // as Windows reports one over its own; a program being written; a broken image
    // or a missing or broken interpreter.
    {E2BIG, ERROR_FILENAME_EXCED_RANGE},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {ENOEXEC, ERROR_BAD_EXE_FORMAT},
    {ELIBBAD, ERROR_BAD_EXE_FORMAT},
    {ELIBEXEC, ERROR_BAD_EXE_FORMAT},
    {EWOULDBLOCK, ERROR_LOCK_VIOLATION},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {EIO, ERROR_GEN_FAILURE},
    {EFBIG, ERROR_FILE_TOO_LARGE},
};

}  // namespace

DWORD Win32ErrorFromErrno(int error) {
  for (const ErrnoRow& row : kErrnoMap)
    if (row.error == error) return row.code;
  return ERROR_GEN_FAILURE;
}

DWORD SetLastErrorFromErrno(int error) {
  DWORD code = Win32ErrorFromErrno(error);
  SetLastError(code);
  return code;
}
