#include "platform/os/ShellFileOperation.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"
#include "platform/os/posix/Fd.h"
#include "platform/os/SharedAccessMode.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Deeper trees are left where they stand: a planted chain of folders must not run
// the move out of descriptors or stack.
constexpr int kMaxDepth = 32;
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Never replaces: a destination entry that appeared meanwhile is kept. A file
// system without the flag gets a hard link, which never replaces either, and the
// source name removed.
int SystemRename(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  int result = renameat2(fromDir, from, toDir, to, flags);
  if (result != 0 && errno == EINVAL && flags == RENAME_NOREPLACE) {
    if (linkat(fromDir, from, toDir, to, 0) != 0) return -1;
    return unlinkat(fromDir, from, 0);
  }
  return result;
}

int (*g_rename)(int, const char*, int, const char*, unsigned) = SystemRename;

struct Mover {
  const FolderMoveOptions& options;
  int error = 0;       // errno of the first failed step
  bool clash = false;  // entries left because the destination had them
  bool link = false;   // symlinks left
  bool special = false;  // pipes, devices, sockets, too-deep folders left

  void Failed(int e) {
    if (!error) error = e ? e : EIO;
  }

  void Share(int fd, bool folder, const std::string& path) {
    if (!options.shareMoved) return;
    bool ok = folder ? SetSharedFolderAccess(fd) : SetSharedFileAccess(fd);
    if (!ok && options.notShared) options.notShared(path.c_str(), Win32ErrorFromErrno(errno), options.context);
  }

  // A moved file (fd, as it is now) gets shared access only where that widens
  // nothing; any other keeps its mode, and the caller is told.
  void ShareFile(int fd, const struct stat& now, const std::string& path) {
    if (!options.shareMoved) return;
    if (MayShareMovedFile(now)) {
      Share(fd, false, path);
    } else if (options.keptAccess) {
      options.keptAccess(path.c_str(), now.st_nlink != 1 ? KeptAccess::OtherNames : KeptAccess::OwnAccess,
                         options.context);
    }
  }

  // The moved file, found again through the destination without following: what
  // now stands at its name is judged only when it is the file moved.
  void ShareMovedFile(int toDir, const char* name, const struct stat& moved, const std::string& path) {
    if (!options.shareMoved) return;
    CFd fd(openat(toDir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!fd.Valid() || fstat(fd.Get(), &now) != 0 || now.st_dev != moved.st_dev || now.st_ino != moved.st_ino) return;
    ShareFile(fd.Get(), now, path);
  }

  void MoveEntries(int fromDir, int toDir, const std::string& toPath, int depth);
  void MoveFile(int fromDir, int toDir, const char* name, const struct stat& info, const std::string& path);
  void CopyAcross(int fromDir, int toDir, const char* name, const struct stat& info, const std::string& path);
  void MoveFolder(int fromDir, int toDir, const char* name, const std::string& path, int depth);
  int OpenOrMakeFolder(int parent, const char* name, const std::string& path, mode_t mode);
};

std::vector<std::string> Entries(int dirFd, int& error) {
  std::vector<std::string> names;
  int fd = dup(dirFd);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    error = errno;
    if (fd >= 0) close(fd);
    return names;
  }
  rewinddir(dir);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

std::string TemporaryName(const char* name) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string temporary = std::string(".") + name + ".move-";
  unsigned seed = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&temporary)) ^
                  static_cast<unsigned>(time(nullptr));
  for (int i = 0; i < 8; ++i) temporary += kLetters[rand_r(&seed) % (sizeof kLetters - 1)];
  return temporary;
}

void Mover::MoveEntries(int fromDir, int toDir, const std::string& toPath, int depth) {
  int listError = 0;
  for (const std::string& entry : Entries(fromDir, listError)) {
    const char* name = entry.c_str();
    const std::string path = toPath + "/" + entry;
    struct stat info {};
    if (fstatat(fromDir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) Failed(errno);  // gone: another program moved it
      continue;
    }
    if (S_ISLNK(info.st_mode)) {
      link = true;
    } else if (S_ISREG(info.st_mode)) {
      MoveFile(fromDir, toDir, name, info, path);
    } else if (S_ISDIR(info.st_mode) && depth < kMaxDepth) {
      MoveFolder(fromDir, toDir, name, path, depth + 1);
    } else {
      special = true;
    }
  }
  if (listError) Failed(listError);
}

void Mover::MoveFile(int fromDir, int toDir, const char* name, const struct stat& info, const std::string& path) {
  if (g_rename(fromDir, name, toDir, name, RENAME_NOREPLACE) == 0) {
    ShareMovedFile(toDir, name, info, path);
  } else if (errno == EEXIST || errno == ENOTEMPTY) {
    clash = true;
  } else if (errno == EXDEV) {
    CopyAcross(fromDir, toDir, name, info, path);
  } else if (errno != ENOENT) {
    Failed(errno);
  }
}

// The file's bytes under a temporary name in the destination, published whole
// under its own name only where that is free, then the source removed, if what
// stands at its name is still the file copied.
void Mover::CopyAcross(int fromDir, int toDir, const char* name, const struct stat& info, const std::string& path) {
  CFd in(openat(fromDir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  if (!in.Valid() || fstat(in.Get(), &opened) != 0) {
    if (errno != ENOENT) Failed(errno);
    return;
  }
  // Swapped since it was examined, or a second name of a file elsewhere: left alone.
  if (!S_ISREG(opened.st_mode) || opened.st_ino != info.st_ino || opened.st_dev != info.st_dev ||
      opened.st_nlink != 1) {
    special = true;
    return;
  }
  std::string temporary = TemporaryName(name);
  CFd out(openat(toDir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  bool ok = out.Valid();
  char buffer[65536];
  while (ok) {
    ssize_t n = read(in.Get(), buffer, sizeof buffer);
    if (n == 0) break;
    ok = n > 0 && write(out.Get(), buffer, static_cast<size_t>(n)) == n;
  }
  if (ok) {
    if (fchown(out.Get(), opened.st_uid, opened.st_gid) != 0) {
      // Only root may give the file its owner back; it stays the mover's.
    }
    // Never a set-id bit: a copy the mover could not give back to its owner would
    // be the mover's program.
    ok = fchmod(out.Get(), opened.st_mode & 0777) == 0 && fsync(out.Get()) == 0;
  }
  int error = errno;
  if (!ok) {
    if (out.Valid()) unlinkat(toDir, temporary.c_str(), 0);
    Failed(error);
    return;
  }
  if (renameat2(toDir, temporary.c_str(), toDir, name, RENAME_NOREPLACE) != 0) {
    error = errno;
    unlinkat(toDir, temporary.c_str(), 0);
    if (error == EEXIST) clash = true; else Failed(error);
    return;
  }
  ShareFile(out.Get(), opened, path);
  struct stat now {};
  if (fstatat(fromDir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == opened.st_ino &&
      now.st_dev == opened.st_dev && unlinkat(fromDir, name, 0) != 0)
    Failed(errno);
}

// The destination's sub-folder, made when missing; -1 (and noted) when it is not a
// real folder.
int Mover::OpenOrMakeFolder(int parent, const char* name, const std::string& path, mode_t mode) {
  int fd = openat(parent, name, kDirFlags);
  if (fd >= 0) return fd;
  if (errno == ELOOP || errno == ENOTDIR) {
    clash = true;  // a link or a file of that name: the source stays
    return -1;
  }
  if (errno != ENOENT) {
    Failed(errno);
    return -1;
  }
  if (mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
    Failed(errno);
    return -1;
  }
  fd = openat(parent, name, kDirFlags);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) clash = true; else Failed(errno);
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) == 0 && info.st_uid == geteuid()) {
    if (options.shareMoved) {
      Share(fd, true, path);
    } else {
      fchmod(fd, mode);
    }
  }
  return fd;
}

void Mover::MoveFolder(int fromDir, int toDir, const char* name, const std::string& path, int depth) {
  CFd from(openat(fromDir, name, kDirFlags));
  struct stat info {};
  if (!from.Valid() || fstat(from.Get(), &info) != 0) {
    if (errno == ELOOP || errno == ENOTDIR) link = true;  // swapped since it was examined
    else if (errno != ENOENT) Failed(errno);
    return;
  }
  CFd to(OpenOrMakeFolder(toDir, name, path, info.st_mode & 07777));
  if (!to.Valid()) return;
  MoveEntries(from.Get(), to.Get(), path, depth);
  if (unlinkat(fromDir, name, AT_REMOVEDIR) != 0 && errno != ENOENT && errno != ENOTEMPTY && errno != EEXIST &&
      errno != ENOTDIR)
    Failed(errno);
}

std::string Trimmed(const char* path) {
  std::string text = path ? path : "";
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The folder that holds path, opened as it is named (its own links followed: it is
// where the caller says the entry lies), and the entry's name in it.
int OpenParent(const std::string& path, std::string& name) {
  size_t cut = path.find_last_of('/');
  std::string parent = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
  name = cut == std::string::npos ? path : path.substr(cut + 1);
  return open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Renames the folder to the first free name of base, base.2, ... base.9; its new
// path, or empty. Claimed only when what got the name is the folder worked on.
std::string SetAside(int parent, const std::string& name, int folder, const std::string& path, const char* base) {
  struct stat worked {};
  if (fstat(folder, &worked) != 0) return std::string();
  for (int i = 1; i <= 9; ++i) {
    std::string aside = i == 1 ? std::string(base) : std::string(base) + "." + std::to_string(i);
    if (renameat2(parent, name.c_str(), parent, aside.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST || errno == ENOTEMPTY) continue;
      return std::string();
    }
    struct stat now {};
    if (fstatat(parent, aside.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != worked.st_ino ||
        now.st_dev != worked.st_dev)
      return std::string();
    return path.substr(0, path.size() - name.size()) + aside;
  }
  return std::string();
}

FolderMoveResult Result(int code, bool failed) {
  FolderMoveResult result;
  result.code = code;
  result.failed = failed;
  return result;
}

}  // namespace

void SetFileOperationRenameForTesting(int (*rename)(int, const char*, int, const char*, unsigned)) {
  g_rename = rename ? rename : SystemRename;
}

FolderMoveResult MoveFolderContents(const char* fromPath, const char* toPath, const FolderMoveOptions& options) {
  std::string from = Trimmed(fromPath), to = Trimmed(toPath);
  if (from.empty() || to.empty()) return Result(ERROR_INVALID_PARAMETER, true);
  std::string fromName, toName;
  CFd fromParent(OpenParent(from, fromName));
  if (!fromParent.Valid()) return Result(static_cast<int>(Win32ErrorFromErrno(errno)), true);
  // The source itself is never a link: one swapped in for it fails the open.
  CFd source(openat(fromParent.Get(), fromName.c_str(), kDirFlags));
  if (!source.Valid()) {
    int error = errno;
    struct stat entry {};
    if (error == ENOTDIR && fstatat(fromParent.Get(), fromName.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(entry.st_mode))
      error = ELOOP;  // told apart from a file
    return Result(static_cast<int>(Win32ErrorFromErrno(error)), true);
  }
  CFd toParent(OpenParent(to, toName));
  if (!toParent.Valid()) return Result(static_cast<int>(Win32ErrorFromErrno(errno)), true);

  Mover mover{options};
  struct stat info {};
  fstat(source.Get(), &info);
  CFd target(mover.OpenOrMakeFolder(toParent.Get(), toName.c_str(), to, info.st_mode & 07777));
  if (target.Valid()) {
    mover.MoveEntries(source.Get(), target.Get(), to, 0);
    // Removes the source only when it is empty; a link put in its place is not a folder.
    if (unlinkat(fromParent.Get(), fromName.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT &&
        errno != ENOTEMPTY && errno != EEXIST && errno != ENOTDIR)
      mover.Failed(errno);
  }
  if (mover.error) return Result(static_cast<int>(Win32ErrorFromErrno(mover.error)), true);
  if (!mover.clash && !mover.link && !mover.special) return Result(0, false);
  FolderMoveResult result =
      Result(mover.clash ? ERROR_ALREADY_EXISTS : mover.link ? ERROR_CANT_RESOLVE_FILENAME : ERROR_ACCESS_DENIED,
             false);
  if (options.leftoverName) result.leftover = SetAside(fromParent.Get(), fromName, source.Get(), from, options.leftoverName);
  return result;
}

int SHFileOperationA(LPSHFILEOPSTRUCTA operation) {
  if (!operation || operation->wFunc != FO_MOVE) return ERROR_INVALID_FUNCTION;
  return MoveFolderContents(operation->pFrom, operation->pTo, FolderMoveOptions{}).code;
}
