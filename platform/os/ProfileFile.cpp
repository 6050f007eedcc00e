#include "platform/os/ProfileFile.h"

#include "platform/os/LastError.h"
#include "platform/os/Profile.h"

#include <acl/libacl.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int SystemOpenTemp(int dirFd, const char* name, int flags, mode_t mode) {
  return ::openat(dirFd, name, flags, mode);
}
ssize_t SystemWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRename(int dirFd, const char* from, const char* to) {
  return ::renameat(dirFd, from, dirFd, to);
}

const ProfileFileCalls kSystemCalls = {SystemOpenTemp, SystemWrite, SystemFsync, SystemRename};
ProfileFileCalls g_calls = kSystemCalls;
bool g_locking = true;

constexpr mode_t kSharedFileMode = 0666;
// A file in a folder that not everyone may write (an administrator's, such as a
// site policy under /etc) is not a shared file: it keeps its own mode, and a new one
// is made writable by its owner only.
constexpr mode_t kPrivateFileMode = 0644;

bool IsSharedFolder(int dirFd) {
  struct stat folder;
  return ::fstat(dirFd, &folder) == 0 && (folder.st_mode & S_IWOTH);
}
// Files in the shared folder are opened like this: never through a planted link,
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

BOOL Fail(int error) {
  SetLastErrorFromErrno(error);
  return FALSE;
}

void SleepMicroseconds(long us) {
  timespec ts{us / 1000000, (us % 1000000) * 1000};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// A reader waits for a writer that rewrites the file in place, but only briefly: a
// read must not hang the host on a lock someone else holds.
void TakeReaderLock(int fd) {
  long waited = 0, step = 50;
  while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waited >= 1000000) return;
    SleepMicroseconds(step);
    waited += step;
    step = step < 5000 ? step * 2 : step;
  }
}

bool ReadAll(int fd, off_t expected, std::string& bytes) {
  bytes.clear();
  if (expected > 0) bytes.resize(static_cast<size_t>(expected));
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() + (bytes.size() < 4096 ? 4096 : bytes.size()));
    ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    have += static_cast<size_t>(got);
    // The file is replaced, not grown, while we hold it: its size is the whole.
    if (expected > 0 && have == static_cast<size_t>(expected)) break;
  }
  bytes.resize(have);
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = g_calls.write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

struct SplitName {
  std::string folder;
  std::string base;
};

SplitName Split(const char* fileName) {
  std::string path(fileName);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The writers' lock: a lock file beside the INI file. It is opened without following
// a link and without creating when someone else owns it (a sticky folder refuses
// O_CREAT on another user's file); flock works on a read-only descriptor too.
bool TakeWriterLock(int dirFd, const std::string& base, CFd& lock) {
  std::string name = base + ".lock";
  const bool shared = IsSharedFolder(dirFd);
  int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | kSafeOpen, shared ? kSharedFileMode : kPrivateFileMode);
  if (fd < 0 && errno == EACCES) {
    fd = ::openat(dirFd, name.c_str(), O_RDWR | kSafeOpen);
    if (fd < 0 && errno == EACCES) fd = ::openat(dirFd, name.c_str(), O_RDONLY | kSafeOpen);
    // No lock file and no right to make one: the folder is not ours to write.
    if (fd < 0 && errno == ENOENT) errno = EACCES;
  }
  if (fd < 0) return false;
  lock.Reset(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EACCES;
    return false;
  }
  if (shared && st.st_uid == ::geteuid() && (st.st_mode & 07777) != kSharedFileMode) ::fchmod(fd, kSharedFileMode);
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

std::string TemporaryName(const std::string& base) {
  unsigned char random[8] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Uniqueness comes from O_EXCL; the random part only avoids collisions.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(::getpid()) << 32);
    for (unsigned char& b : random) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
    }
  }
  char hex[sizeof random * 2 + 1];
  for (size_t i = 0; i < sizeof random; ++i) std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
  return "." + base + "." + hex + ".tmp";
}

bool CopyAcl(int from, int to) {
  acl_t acl = ::acl_get_fd(from);
  if (!acl) return errno == ENOTSUP || errno == ENOSYS;
  bool ok = true;
  // A minimal ACL is just the mode, which is set explicitly anyway.
  if (::acl_equiv_mode(acl, nullptr) == 1) ok = ::acl_set_fd(to, acl) == 0;
  int saved = errno;
  ::acl_free(acl);
  errno = saved;
  return ok;
}

// The sticky-folder path: rename over another user's file is refused, so the file
// is rewritten where it stands, under its own exclusive lock so readers wait.
bool WriteInPlace(int dirFd, const std::string& base, const struct stat& old, const std::string& bytes) {
  CFd fd(::openat(dirFd, base.c_str(), O_WRONLY | kSafeOpen));
  if (!fd.Valid()) return false;
  struct stat now;
  if (::fstat(fd.Get(), &now) != 0) return false;
  // Only the very file read under the lock, and not a second name of some other file.
  if (now.st_dev != old.st_dev || now.st_ino != old.st_ino || !S_ISREG(now.st_mode) || now.st_nlink != 1) {
    errno = EBUSY;
    return false;
  }
  while (::flock(fd.Get(), LOCK_EX) != 0)
    if (errno != EINTR) return false;
  // Room first, so that a full disk fails before a byte of the old text is lost.
  if (static_cast<off_t>(bytes.size()) > now.st_size) {
    int rc = ::posix_fallocate(fd.Get(), 0, static_cast<off_t>(bytes.size()));
    if (rc != 0) {
      (void)!::ftruncate(fd.Get(), now.st_size);
      errno = rc;
      return false;
    }
  }
  if (::lseek(fd.Get(), 0, SEEK_SET) != 0) return false;
  if (!WriteAll(fd.Get(), bytes)) return false;
  if (::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0) return false;
  if (g_calls.fsync(fd.Get()) != 0) return false;
  return fd.Release() == 0;
}

}  // namespace

const ProfileFileCalls& SystemProfileFileCalls() { return kSystemCalls; }

ProfileFileCalls SetProfileFileCalls(const ProfileFileCalls& calls) {
  ProfileFileCalls previous = g_calls;
  g_calls = calls;
  return previous;
}

void SetProfileLockingEnabled(bool enabled) { g_locking = enabled; }

bool ReadProfileBytes(const char* fileName, std::string& bytes) {
  bytes.clear();
  if (!fileName || !*fileName) {
    errno = ENOENT;
    return false;
  }
  CFd fd(::open(fileName, O_RDONLY | kSafeOpen));
  if (!fd.Valid()) return false;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return false;
  }
  TakeReaderLock(fd.Get());
  return ReadAll(fd.Get(), st.st_size, bytes);
}

BOOL RewriteProfileFile(const char* fileName, const std::function<bool(std::string&)>& edit) {
  if (!fileName || !*fileName || !edit) return Fail(EINVAL);
  SplitName name = Split(fileName);
  if (name.base.empty() || name.base == "." || name.base == "..") return Fail(EISDIR);

  CFd dir(::open(name.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) {
    if (errno == ENOENT) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    return Fail(errno);
  }

  CFd lock;
  if (g_locking && !TakeWriterLock(dir.Get(), name.base, lock)) return Fail(errno);

  // The current text. A symlink in the file's place is not followed: it reads as no
  // file, and the rename below replaces the link itself.
  std::string bytes;
  struct stat old{};
  CFd oldFd(::openat(dir.Get(), name.base.c_str(), O_RDONLY | kSafeOpen));
  if (oldFd.Valid()) {
    if (::fstat(oldFd.Get(), &old) != 0) return Fail(errno);
    if (!S_ISREG(old.st_mode)) return Fail(S_ISDIR(old.st_mode) ? EISDIR : EACCES);
    if (!ReadAll(oldFd.Get(), old.st_size, bytes)) return Fail(errno);
  } else if (errno != ENOENT && errno != ELOOP) {
    return Fail(errno);
  }

  if (!edit(bytes)) return TRUE;

  std::string temp;
  CFd out;
  for (int attempt = 0; attempt < 8 && !out.Valid(); ++attempt) {
    temp = TemporaryName(name.base);
    out.Reset(g_calls.openTemp(dir.Get(), temp.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                               kSharedFileMode));
    if (!out.Valid() && errno != EEXIST) break;
  }
  if (!out.Valid()) return Fail(errno);

  auto abandon = [&](int error) {
    out.Release();
    ::unlinkat(dir.Get(), temp.c_str(), 0);
    return Fail(error);
  };
  if (!WriteAll(out.Get(), bytes)) return abandon(errno);
  // The old file's extra rights go with it; the mode is set after, umask or not.
  if (oldFd.Valid() && !CopyAcl(oldFd.Get(), out.Get())) return abandon(errno);
  const mode_t mode = IsSharedFolder(dir.Get()) ? kSharedFileMode
                      : oldFd.Valid()           ? (old.st_mode & 07777)
                                                : kPrivateFileMode;
  if (::fchmod(out.Get(), mode) != 0) return abandon(errno);
  if (g_calls.fsync(out.Get()) != 0) return abandon(errno);
  if (out.Release() != 0) return abandon(errno);

  if (g_calls.rename(dir.Get(), temp.c_str(), name.base.c_str()) != 0) {
    int error = errno;
    ::unlinkat(dir.Get(), temp.c_str(), 0);
    struct stat folder;
    bool sticky = ::fstat(dir.Get(), &folder) == 0 && (folder.st_mode & S_ISVTX);
    if ((error == EPERM || error == EACCES) && sticky && oldFd.Valid() && old.st_uid != ::geteuid()) {
      if (!WriteInPlace(dir.Get(), name.base, old, bytes)) return Fail(errno);
      return TRUE;
    }
    return Fail(error);
  }
  // The new name is only durable once the folder is.
  if (g_calls.fsync(dir.Get()) != 0) return Fail(errno);
  return TRUE;
}
