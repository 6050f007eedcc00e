// What the profile engine's file layer shares between publishing and the journal:
// a descriptor that closes itself, bounded whole-file reads and whole writes.
#ifndef KELD_OS_POSIX_PROFILEFILEIO_H
#define KELD_OS_POSIX_PROFILEFILEIO_H

#include "platform/os/ProfileStorage.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// Files in a shared folder are opened like this: never through a planted link,
// never blocking on a planted FIFO, never becoming a terminal.
constexpr int kSafeOpen = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

class CFd {
public:
  explicit CFd(int fd = -1) : m_fd(fd) {}
  ~CFd() { Close(); }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  void Reset(int fd) {
    Close();
    m_fd = fd;
  }
  // Closes now and reports the close's own failure (late write errors show here).
  int Release() {
    int rc = m_fd >= 0 ? ::close(m_fd) : 0;
    m_fd = -1;
    return rc;
  }

private:
  void Close() {
    if (m_fd >= 0) {
      int saved = errno;
      ::close(m_fd);
      errno = saved;
    }
    m_fd = -1;
  }
  int m_fd;
};

// The whole file from its start, at most limit bytes: EFBIG when there is more.
// expected (the size fstat gave) sizes the buffer, so nothing grows unbounded.
bool ReadBounded(int fd, off_t expected, off_t limit, std::string& bytes);
// All of bytes at the descriptor's offset, through the engine's write call.
bool WriteAll(int fd, const char* data, size_t size);
// The engine's fsync call (tests swap it).
int SyncFd(int fd);

#endif
