// CFd: a file descriptor closed when it goes, with errno kept across the close so
// that the failure a caller reports is its own.
#ifndef KELD_OS_POSIX_FD_H
#define KELD_OS_POSIX_FD_H

#include <cerrno>
#include <unistd.h>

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

#endif
