// The write loop of the POSIX file layers: a write call again and again until
// every byte is in the file.
#ifndef KELD_OS_POSIX_WRITEALL_H
#define KELD_OS_POSIX_WRITEALL_H

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

// size bytes of data through write (write(2)'s shape), again after EINTR: 0, the
// failed write's errno, or stalled when a write takes nothing.
template <typename Write>
int WriteAllBytes(int fd, const char* data, std::size_t size, Write write, int stalled) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return stalled;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

#endif
