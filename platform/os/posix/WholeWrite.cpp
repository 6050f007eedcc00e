#include "platform/os/WholeWrite.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

BOOL WriteOnce(const char* path, int how, const std::string& bytes) {
  if (!path || !*path) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // The runtime's file mode: what the umask leaves of rw for everyone.
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | how, 0666);
  if (fd < 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  // With O_APPEND the kernel places and writes the whole block under the file's
  // lock; a stdio stream would have split it at its buffer size. Only a full disk
  // or a signal leaves a rest, which follows as soon after as it can.
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 && !error) error = errno;
  if (error) {
    SetLastErrorFromErrno(error);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace

BOOL AppendWholeBlock(const char* path, const std::string& bytes) { return WriteOnce(path, O_APPEND, bytes); }

BOOL ReplaceWithWholeBlock(const char* path, const std::string& bytes) { return WriteOnce(path, O_TRUNC, bytes); }
