#include "platform/os/posix/ProfileJournal.h"

#include "platform/os/SharedAccessMode.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/random.h>

namespace {

ProfileJournalFileId IdOf(const struct stat& file) {
  return {static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino)};
}

enum class Kind { None, Garbage, Untrusted, Valid };

// What stands at the journal's name, judged for the file described by file (null
// when there is no file).
Kind Inspect(int dirFd, const std::string& name, const struct stat* file, std::string* old) {
  CFd fd(::openat(dirFd, name.c_str(), O_RDONLY | kSafeOpen));
  if (!fd.Valid()) return errno == ENOENT ? Kind::None : Kind::Garbage;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return Kind::Garbage;
  if (st.st_size < static_cast<off_t>(kProfileJournalHeaderSize) ||
      st.st_size > static_cast<off_t>(kProfileJournalHeaderSize) + kMaxProfileFileSize)
    return Kind::Garbage;
  std::string bytes, text;
  ProfileJournalFileId id;
  if (!ReadBounded(fd.Get(), st.st_size, st.st_size, bytes) || !ParseProfileJournal(bytes, id, text))
    return Kind::Garbage;
  if (!file || !(id == IdOf(*file))) return Kind::Garbage;  // the file it was written for is gone
  const bool anyoneMayWrite = (file->st_mode & S_IWOTH) != 0;
  const bool ownersOwn = (st.st_uid == file->st_uid || st.st_uid == 0) && !(st.st_mode & (S_IWGRP | S_IWOTH));
  if (!anyoneMayWrite && !ownersOwn) return Kind::Untrusted;
  if (old) old->swap(text);
  return Kind::Valid;
}

bool FileStat(int dirFd, const std::string& base, struct stat& st) {
  return ::fstatat(dirFd, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Removes what stands at the name; where the sticky bit forbids that, empties it,
// which makes it a torn journal that nobody applies.
bool Remove(int dirFd, const std::string& name) {
  if (::unlinkat(dirFd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  int error = errno;
  CFd fd(::openat(dirFd, name.c_str(), O_WRONLY | kSafeOpen));
  struct stat st;
  if (fd.Valid() && ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd.Get(), 0) == 0 &&
      SyncFd(fd.Get()) == 0)
    return true;
  errno = error;
  return false;
}

// A folder planted at the journal's name, which would keep every in-place write
// out. An empty one is removed; one with entries is renamed aside whole, as
// walking it would mean working through whatever tree the planter chose (and
// fails where its inner folders are the planter's only), while a rename is one
// step that follows nothing and loses nothing.
void ClearPlantedFolder(int dirFd, const std::string& name) {
  if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0 || (errno != ENOTEMPTY && errno != EEXIST)) return;
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
      random = static_cast<std::uint64_t>(::getpid()) * 6364136223846793005ULL + static_cast<std::uint64_t>(attempt);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.planted", static_cast<unsigned long long>(random));
    if (::renameat2(dirFd, name.c_str(), dirFd, (name + suffix).c_str(), RENAME_NOREPLACE) == 0 || errno != EEXIST)
      return;
  }
}

// The old text back in place, in the very file the journal names.
bool Restore(int dirFd, const std::string& base, const struct stat& file, const std::string& old) {
  CFd fd(::openat(dirFd, base.c_str(), O_WRONLY | kSafeOpen));
  if (!fd.Valid()) return false;
  struct stat now;
  if (::fstat(fd.Get(), &now) != 0) return false;
  if (now.st_dev != file.st_dev || now.st_ino != file.st_ino || now.st_nlink != 1) {
    errno = EACCES;
    return false;
  }
  if (::lseek(fd.Get(), 0, SEEK_SET) != 0 || !WriteAll(fd.Get(), old.data(), old.size()) ||
      ::ftruncate(fd.Get(), static_cast<off_t>(old.size())) != 0 || SyncFd(fd.Get()) != 0)
    return false;
  return fd.Release() == 0;
}

}  // namespace

bool ReadValidProfileJournal(int dirFd, const std::string& base, const struct stat& file, std::string& old) {
  return Inspect(dirFd, ProfileJournalName(base), &file, &old) == Kind::Valid;
}

bool RecoverProfileJournal(int dirFd, const std::string& base) {
  const std::string name = ProfileJournalName(base);
  struct stat file;
  const bool haveFile = FileStat(dirFd, base, file);
  std::string old;
  switch (Inspect(dirFd, name, haveFile ? &file : nullptr, &old)) {
    case Kind::None:
      return true;
    case Kind::Valid:
      return Restore(dirFd, base, file, old) && Remove(dirFd, name);
    default: {
      // Torn, stale or planted: it applies to nothing, and whatever stands there
      // keeps in-place writers out. Nothing at the name is followed. A folder is
      // cleared by the file's owner or root only; the kernel still decides (in a
      // sticky folder another user's entry goes only for root or the folder's owner).
      struct stat st;
      if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
      if (!S_ISDIR(st.st_mode)) {
        Remove(dirFd, name);
      } else if (::geteuid() == 0 || (haveFile && file.st_uid == ::geteuid())) {
        ClearPlantedFolder(dirFd, name);
      }
      return true;
    }
  }
}

bool CProfileJournal::Begin(int dirFd, const std::string& base, const struct stat& file, const std::string& old) {
  m_dirFd = dirFd;
  m_name = ProfileJournalName(base);
  const mode_t mode = CompanionFileMode(file);
  m_fd.Reset(::openat(dirFd, m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kSafeOpen, mode));
  if (m_fd.Valid()) {
    ::fchmod(m_fd.Get(), mode);  // whatever the umask
  } else {
    if (errno != EEXIST) return false;
    // An emptied journal another user could not remove (sticky folder): reused.
    m_fd.Reset(::openat(dirFd, m_name.c_str(), O_WRONLY | kSafeOpen));
    struct stat st;
    if (!m_fd.Valid() || ::fstat(m_fd.Get(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size != 0) {
      m_fd.Reset(-1);
      errno = EBUSY;
      return false;
    }
  }
  const std::string header = ProfileJournalHeader(IdOf(file), old);
  // The journal's name must be durable before the file is touched.
  if (WriteAll(m_fd.Get(), header.data(), header.size()) &&
      WriteAll(m_fd.Get(), old.data(), old.size()) && SyncFd(m_fd.Get()) == 0 && SyncFd(dirFd) == 0)
    return true;
  int error = errno;
  Retire();
  errno = error;
  return false;
}

void CProfileJournal::Retire() {
  if (!m_fd.Valid()) return;
  // Emptied and synced first: a journal that comes back after a crash is torn, and
  // a later write of the file is never undone by it.
  if (::ftruncate(m_fd.Get(), 0) == 0) SyncFd(m_fd.Get());
  m_fd.Release();
  ::unlinkat(m_dirFd, m_name.c_str(), 0);
}
