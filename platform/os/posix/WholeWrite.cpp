#include "platform/os/WholeWrite.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"
#include "platform/os/posix/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

BOOL Fail(int error) {
  SetLastErrorFromErrno(error);
  return FALSE;
}

// The caller's own regular file with one name; nothing else is written to.
bool IsOwnPlainFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == geteuid();
}

// Moves the newest lines, up to half the cap, to the file's start and cuts the
// rest. Through the descriptor already checked: no name is looked up again.
int KeepNewestHalf(int fd, std::size_t capBytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return errno;
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  if (size <= capBytes) return 0;
  std::string tail(capBytes / 2, '\0');
  const ssize_t got = pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size()));
  if (got != static_cast<ssize_t>(tail.size())) return got < 0 ? errno : EIO;
  tail.erase(0, FirstWholeLine(tail));
  // pwrite on an appending descriptor would append.
  if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_APPEND) != 0) return errno;
  const ssize_t put = pwrite(fd, tail.data(), tail.size(), 0);
  if (put != static_cast<ssize_t>(tail.size())) return put < 0 ? errno : EIO;
  return ftruncate(fd, static_cast<off_t>(tail.size())) == 0 ? 0 : errno;
}

BOOL WriteOnce(const char* path, bool append, const std::string& bytes, std::size_t capBytes) {
  if (!path || !*path) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // The runtime's file mode: what the umask leaves of rw for everyone. Opened
  // without following a link and without waiting for a pipe's reader, and only
  // emptied once it is known to be ours.
  const int fd = open(path, (append ? O_RDWR | O_APPEND : O_WRONLY) | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                                O_NOCTTY, 0666);
  if (fd < 0) return Fail(errno);
  int error = 0;
  if (!IsOwnPlainFile(fd))
    error = EACCES;
  else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || (!append && ftruncate(fd, 0) != 0))
    error = errno;
  // With O_APPEND the kernel places and writes the whole block under the file's
  // lock; a stdio stream would have split it at its buffer size. Only a full disk
  // or a signal leaves a rest, which follows as soon after as it can.
  if (!error) error = WriteAllBytes(fd, bytes.data(), bytes.size(), ::write, ENOSPC);
  if (!error && append) error = KeepNewestHalf(fd, capBytes);
  if (close(fd) != 0 && !error) error = errno;
  if (error) return Fail(error);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace

BOOL AppendWholeBlock(const char* path, const std::string& bytes, std::size_t capBytes) {
  return WriteOnce(path, true, bytes, capBytes);
}

BOOL ReplaceWithWholeBlock(const char* path, const std::string& bytes) { return WriteOnce(path, false, bytes, 0); }
