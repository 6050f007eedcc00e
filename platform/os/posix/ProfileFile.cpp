#include "platform/os/posix/ProfileFile.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"
#include "platform/os/Profile.h"
#include "platform/os/ProfileFileNames.h"
#include "platform/os/ProfileLockWait.h"
#include "platform/os/SharedAccessMode.h"
#include "platform/os/posix/ProfileJournal.h"
#include "platform/os/posix/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdint>
#include <dirent.h>
#include <new>
#include <utility>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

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

BOOL Fail(int error) {
  SetLastErrorFromErrno(error);
  return FALSE;
}

// The writers' lock: flock on the folder itself. No file of its own, so nothing to
// delete, replace or plant; whoever holds it (any user may open the folder) is
// waited for a bounded time only.
bool LockFolder(int dirFd) {
  // Every publication changes the folder (the rename, or the journal an in-place
  // write makes and removes): while it changes, the holders are making progress.
  auto changeOf = [dirFd] {
    struct stat st{};
    ::fstat(dirFd, &st);
    return static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
  };
  auto attempt = [dirFd] {
    while (::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno == EWOULDBLOCK ? ProfileLockAttempt::Busy : ProfileLockAttempt::Failed;
    }
    return ProfileLockAttempt::Taken;
  };
  switch (WaitForProfileLock(attempt, changeOf)) {
    case ProfileLockResult::Taken: return true;
    case ProfileLockResult::Failed: return false;
    case ProfileLockResult::TimedOut: break;
  }
  SetLastError(ERROR_SHARING_VIOLATION);
  errno = EWOULDBLOCK;
  return false;
}

// ".<base>.<16 hex>.tmp": the engine's temporary copies of base.
std::string TemporaryName(const std::string& base) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Uniqueness comes from O_EXCL; the random part only avoids collisions.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    random = (static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(::getpid()) << 32)) *
                 6364136223846793005ULL + 1442695040888963407ULL;
  }
  return ProfileTemporaryName(base, random);
}

// Under the lock no other writer of the folder has a temporary file open: any of
// base's that is left belongs to a writer that was killed.
void RemoveStaleTemporaries(int dirFd, const std::string& base) {
  // Listing must not dirty the folder's access time on every write (the owner's
  // right only; others list it plainly).
  int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOATIME);
  if (listFd < 0 && errno == EPERM) listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsProfileTemporaryOf(entry->d_name, base)) continue;
    struct stat st;
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// Whether this process may write the file, as the kernel judges it (owner, groups,
// ACL, capabilities); a file without any write bit is read-only for everyone, as
// the read-only attribute is.
bool MayWrite(int dirFd, const std::string& base, const struct stat& file) {
  if (!(file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) {
    errno = EACCES;
    return false;
  }
  int rc = ::faccessat(dirFd, base.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW);
  if (rc != 0 && errno == EINVAL) rc = ::faccessat(dirFd, base.c_str(), W_OK, AT_EACCESS);
  return rc == 0;
}

// The file rewritten where it stands: rename is refused (another user's file in a
// sticky folder, or a folder this user may not add files to). With a journal the
// old text survives any kill; without one (no file may be made in the folder) the
// write is as safe as the platform's own.
bool WriteInPlace(int dirFd, const std::string& base, const struct stat& old, const std::string& oldBytes,
                  const std::string& bytes, bool journaled) {
  CFd fd(::openat(dirFd, base.c_str(), O_WRONLY | kSafeOpen));
  if (!fd.Valid()) return false;
  struct stat now;
  if (::fstat(fd.Get(), &now) != 0) return false;
  // Only the very file read under the lock, and not a second name of some other file.
  if (now.st_dev != old.st_dev || now.st_ino != old.st_ino || !S_ISREG(now.st_mode) || now.st_nlink != 1) {
    errno = EACCES;
    return false;
  }
  CProfileJournal journal;
  if (journaled && !journal.Begin(dirFd, base, now, oldBytes)) return false;
  // Room first, so that a full disk fails before a byte of the old text is lost.
  if (static_cast<off_t>(bytes.size()) > now.st_size) {
    int rc = ::posix_fallocate(fd.Get(), 0, static_cast<off_t>(bytes.size()));
    if (rc != 0) {
      (void)!::ftruncate(fd.Get(), now.st_size);
      journal.Retire();
      errno = rc;
      return false;
    }
  }
  auto put = [&fd](const std::string& text) {
    return ::lseek(fd.Get(), 0, SEEK_SET) == 0 && WriteAll(fd.Get(), text.data(), text.size()) &&
           ::ftruncate(fd.Get(), static_cast<off_t>(text.size())) == 0 && SyncFd(fd.Get()) == 0;
  };
  if (!put(bytes)) {
    int error = errno;
    // Put back at once; if even that fails the journal stays for the next access.
    if (put(oldBytes)) journal.Retire();
    errno = error;
    return false;
  }
  journal.Retire();
  return fd.Release() == 0;
}

bool SameContent(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// In a sticky folder the file may be rewritten in place while it is read. A
// journal beside it means a write under way or killed: with no writer holding the
// folder it is recovered (rolled back or cleared) and the file read again; with
// one, a whole journal holds the text as it was before that write, and that is
// what is read. A file that changed while it was read is read again.
void SettleInPlaceRead(const ProfilePathParts& name, int fd, struct stat st, std::string& bytes) {
  CFd dir(::open(name.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.Valid()) return;
  const std::string journal = ProfileJournalName(name.base);
  for (int attempt = 0; attempt < 4; ++attempt) {
    struct stat now;
    if (::fstatat(dir.Get(), journal.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
      if (::flock(dir.Get(), LOCK_EX | LOCK_NB) == 0) {
        RecoverProfileJournal(dir.Get(), name.base);
        ::flock(dir.Get(), LOCK_UN);
        st = {};  // read again whatever the recovery left
      } else {
        // A whole journal holds the text from before the write under way. One
        // still being written means the file was not touched yet: what was read
        // stands, unless the file changed since (checked below).
        std::string old;
        if (ReadValidProfileJournal(dir.Get(), name.base, st, old)) {
          bytes.swap(old);
          return;
        }
      }
    }
    if (::fstat(fd, &now) != 0 || SameContent(now, st)) return;
    st = now;
    if (::lseek(fd, 0, SEEK_SET) != 0 || !ReadBounded(fd, st.st_size, kMaxProfileFileSize, bytes)) return;
  }
}

BOOL Rewrite(const char* fileName, const std::function<bool(std::string&)>& edit) {
  if (!fileName || !*fileName || !edit) return Fail(EINVAL);
  const ProfilePathParts name = SplitProfilePath(fileName);
  if (name.base.empty() || name.base == "." || name.base == "..") return Fail(EISDIR);

  CFd dir(::open(name.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.Valid()) {
    if (errno == ENOENT) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    return Fail(errno);
  }
  if (g_locking && !LockFolder(dir.Get())) {
    if (errno == EWOULDBLOCK) return FALSE;  // ERROR_SHARING_VIOLATION set
    return Fail(errno);
  }
  // A crashed in-place write is undone before anything else reads the file.
  if (!RecoverProfileJournal(dir.Get(), name.base)) return Fail(errno);
  RemoveStaleTemporaries(dir.Get(), name.base);

  // The current text. A symlink in the file's place is not followed: it reads as no
  // file, and the rename below replaces the link itself.
  std::string bytes;
  struct stat old{};
  CFd oldFd(::openat(dir.Get(), name.base.c_str(), O_RDONLY | kSafeOpen));
  if (oldFd.Valid()) {
    if (::fstat(oldFd.Get(), &old) != 0) return Fail(errno);
    if (!S_ISREG(old.st_mode)) return Fail(S_ISDIR(old.st_mode) ? EISDIR : EACCES);
    // A second name of a file elsewhere would have that file's text republished here.
    if (old.st_nlink != 1) return Fail(EACCES);
    if (old.st_size > kMaxProfileFileSize) return Fail(EFBIG);
    if (!MayWrite(dir.Get(), name.base, old)) return Fail(errno);
    if (!ReadBounded(oldFd.Get(), old.st_size, kMaxProfileFileSize, bytes)) return Fail(errno);
  } else if (errno != ENOENT && errno != ELOOP) {
    return Fail(errno);
  }

  const std::string oldBytes = bytes;
  if (!edit(bytes)) return TRUE;
  if (static_cast<off_t>(bytes.size()) > kMaxProfileFileSize) return Fail(EFBIG);

  struct stat folder{};
  if (::fstat(dir.Get(), &folder) != 0) return Fail(errno);
  std::string temp;
  CFd out;
  for (int attempt = 0; attempt < 8 && !out.Valid(); ++attempt) {
    temp = TemporaryName(name.base);
    out.Reset(g_calls.openTemp(dir.Get(), temp.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                               kSharedFileMode));
    if (!out.Valid() && errno != EEXIST) break;
  }
  if (!out.Valid()) {
    // A folder this user may not add files to, holding a file they may write.
    if (errno == EACCES && oldFd.Valid() && ::faccessat(dir.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0 &&
        errno == EACCES)
      return WriteInPlace(dir.Get(), name.base, old, oldBytes, bytes, false) ? TRUE : Fail(errno);
    return Fail(errno);
  }

  auto abandon = [&](int error) {
    out.Release();
    ::unlinkat(dir.Get(), temp.c_str(), 0);
    return Fail(error);
  };
  if (!WriteAll(out.Get(), bytes.data(), bytes.size())) return abandon(errno);
  // A rewrite never widens the file it replaces; only a new file gets shared access.
  // Set after the write, umask or not.
  if (oldFd.Valid() ? !KeepFileAccess(oldFd.Get(), old, out.Get()) : !SetNewFileAccess(out.Get(), folder))
    return abandon(errno);
  if (g_calls.fsync(out.Get()) != 0) return abandon(errno);
  if (out.Release() != 0) return abandon(errno);

  if (g_calls.rename(dir.Get(), temp.c_str(), name.base.c_str()) != 0) {
    int error = errno;
    ::unlinkat(dir.Get(), temp.c_str(), 0);
    const bool sticky = (folder.st_mode & S_ISVTX) != 0;
    if ((error == EPERM || error == EACCES) && sticky && oldFd.Valid() && old.st_uid != ::geteuid())
      return WriteInPlace(dir.Get(), name.base, old, oldBytes, bytes, true) ? TRUE : Fail(errno);
    return Fail(error);
  }
  // The new name is only durable once the folder is.
  if (g_calls.fsync(dir.Get()) != 0) return Fail(errno);
  return TRUE;
}

}  // namespace

bool ReadBounded(int fd, off_t expected, off_t limit, std::string& bytes) {
  if (expected > limit) {
    errno = EFBIG;
    return false;
  }
  bytes.clear();
  // The size fstat gave is the whole: published files are replaced, never grown,
  // and one rewritten in place is checked again by its reader. Only a file that
  // claims no size is read to its end, and never past the limit.
  const size_t want = expected > 0 ? static_cast<size_t>(expected) : static_cast<size_t>(limit) + 1;
  bytes.resize(expected > 0 ? want : 4096);
  size_t have = 0;
  while (have < want) {
    if (have == bytes.size()) bytes.resize(std::min(want, bytes.size() * 2));
    ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  if (static_cast<off_t>(have) > limit) {
    errno = EFBIG;
    return false;
  }
  bytes.resize(have);
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  const int error = WriteAllBytes(fd, data, size, g_calls.write, EIO);
  if (error) errno = error;
  return error == 0;
}

int SyncFd(int fd) { return g_calls.fsync(fd); }

const ProfileFileCalls& SystemProfileFileCalls() { return kSystemCalls; }

ProfileFileCalls SetProfileFileCalls(const ProfileFileCalls& calls) {
  ProfileFileCalls previous = g_calls;
  g_calls = calls;
  return previous;
}

void SetProfileLockingEnabled(bool enabled) { g_locking = enabled; }

namespace {

// ReadProfileBytes with errno set on failure.
bool ReadFileBytes(const char* fileName, std::string& bytes) {
  bytes.clear();
  if (!fileName || !*fileName) {
    errno = ENOENT;
    return false;
  }
  // Reads are the hot path: the name is copied only to turn a ported host's "\\".
  std::string native;
  const char* path = fileName;
  if (std::strchr(fileName, '\\')) path = (native = SplitProfilePath(fileName).path).c_str();
  CFd fd(::open(path, O_RDONLY | kSafeOpen));
  if (!fd.Valid()) return false;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return false;
  }
  if (!ReadBounded(fd.Get(), st.st_size, kMaxProfileFileSize, bytes)) {
    bytes.clear();
    return false;
  }
  // Only a sticky folder sees in-place writes with their journals. The open took
  // the whole name, so its folder part fits a PATH_MAX buffer.
  char folderPath[PATH_MAX];
  std::memcpy(folderPath, ".", 2);
  if (const char* slash = std::strrchr(path, '/')) {
    const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    std::memcpy(folderPath, path, length);
    folderPath[length] = '\0';
  }
  struct stat folder;
  if (::stat(folderPath, &folder) == 0 && (folder.st_mode & S_ISVTX))
    SettleInPlaceRead(SplitProfilePath(path), fd.Get(), st, bytes);
  return true;
}

}  // namespace

bool ReadProfileBytes(const char* fileName, std::string& bytes, DWORD* error) {
  if (ReadFileBytes(fileName, bytes)) return true;
  if (error) *error = Win32ErrorFromErrno(errno);
  return false;
}

BOOL RewriteProfileFile(const char* fileName, const std::function<bool(std::string&)>& edit) {
  // No exception leaves the engine: out of memory, or an editor's own, is a failure.
  try {
    return Rewrite(fileName, edit);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_GEN_FAILURE);
  }
  return FALSE;
}
