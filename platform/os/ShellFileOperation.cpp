/*
 * Carries out the shell's move on a POSIX system and keeps entries the destination already has. A
 * missing destination takes the source by one rename, or across file systems by a copy that is
 * renamed into place before the source is deleted; two folders are merged entry by entry with the
 * same move. One Outcome travels through the recursion and becomes the Windows result code.
 */
#include "platform/os/ShellFileOperation.h"

#include "platform/os/LastError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int (*g_rename)(const char*, const char*) = [](const char* from, const char* to) {
  // Never replaces: a destination entry that appeared meanwhile is kept.
  int result = renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  if (result != 0 && errno == EINVAL) {  // a file system without the flag
    struct stat info {};
    if (lstat(to, &info) == 0) {
      errno = EEXIST;
      return -1;
    }
    result = rename(from, to);
  }
  return result;
};

// Shared by the whole recursion: a later error does not displace the first, and work goes on with
// the remaining entries.
struct Outcome {
  int error = 0;       // errno of the first failed step
  bool kept = false;   // entries left because the destination had them

  void Failed(int e) {
    if (!error) error = e;
  }
};

// Reads the names before the caller acts on them, so moving or deleting entries cannot disturb the
// scan. error is written only on failure and must start at 0.
std::vector<std::string> Entries(const std::string& folder, int& error) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    error = errno;
    return names;
  }
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// A path already gone counts as removed. lstat does not follow a symlink, so the link goes and its
// target stays.
bool RemoveTree(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return unlink(path.c_str()) == 0;
  int error = 0;
  bool ok = true;
  for (const std::string& name : Entries(path, error)) ok = RemoveTree(path + "/" + name) && ok;
  return ok && error == 0 && rmdir(path.c_str()) == 0;
}

// The name sits beside the target, so the final rename stays within one file system: /a/b gives
// /a/b.move- and eight letters or digits.
std::string SiblingTemporaryName(const std::string& target) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = target + ".move-";
  unsigned seed = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&name));
  for (int i = 0; i < 8; ++i) name += kLetters[rand_r(&seed) % (sizeof kLetters - 1)];
  return name;
}

// Copies one entry to a new name (which must not exist); symlinks as links.
bool CopyEntry(const std::string& from, const std::string& to, Outcome& outcome) {
  struct stat info {};
  if (lstat(from.c_str(), &info) != 0) {
    outcome.Failed(errno);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    std::vector<char> target(static_cast<size_t>(info.st_size) + 1);
    ssize_t n = readlink(from.c_str(), target.data(), target.size());
    if (n < 0 || symlink(std::string(target.data(), static_cast<size_t>(n)).c_str(), to.c_str()) != 0) {
      outcome.Failed(errno);
      return false;
    }
    return true;
  }
  if (S_ISDIR(info.st_mode)) {
    // Owner access lets the children be created even when the source folder is read-only; its own
    // mode is set once they are in.
    if (mkdir(to.c_str(), 0700) != 0) {
      outcome.Failed(errno);
      return false;
    }
    int error = 0;
    bool ok = true;
    for (const std::string& name : Entries(from, error)) ok = CopyEntry(from + "/" + name, to + "/" + name, outcome) && ok;
    if (error) outcome.Failed(error);
    chmod(to.c_str(), info.st_mode & 07777);
    return ok && !error;
  }
  if (!S_ISREG(info.st_mode)) return true;  // pipes and devices are not carried over
  int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) {
    outcome.Failed(errno);
    return false;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = out >= 0;
  char buffer[65536];
  while (ok) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    ok = n > 0 && write(out, buffer, static_cast<size_t>(n)) == n;
  }
  // The source is deleted after a successful copy, so the data must reach the disk first.
  ok = ok && fchmod(out, info.st_mode & 07777) == 0 && fsync(out) == 0;
  int error = errno;
  if (out >= 0) close(out);
  close(in);
  if (!ok) outcome.Failed(error ? error : EIO);
  return ok;
}

// Moves one entry to a name that does not exist yet: rename, or across file
// systems a copy under a temporary name, published whole, then the source removed.
void MoveNew(const std::string& from, const std::string& to, Outcome& outcome) {
  if (g_rename(from.c_str(), to.c_str()) == 0) return;
  if (errno == EEXIST || errno == ENOTEMPTY) {
    outcome.kept = true;
    return;
  }
  if (errno != EXDEV) {
    outcome.Failed(errno);
    return;
  }
  std::string temporary = SiblingTemporaryName(to);
  if (!CopyEntry(from, temporary, outcome)) {
    RemoveTree(temporary);
    return;
  }
  // Calls the system directly, not through g_rename, so a test that makes g_rename fail with EXDEV
  // still gets the copy published.
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) outcome.kept = true; else outcome.Failed(errno);
    RemoveTree(temporary);
    return;
  }
  if (!RemoveTree(from)) outcome.Failed(errno ? errno : EIO);
}

// A symlink to a folder gives false, so Merge does not move entries out of the folder it points
// at.
bool IsRealFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// With a and b in the source and b also a file in the destination, a moves, b stays, and the
// source folder remains with kept set.
void Merge(const std::string& from, const std::string& to, Outcome& outcome) {
  int error = 0;
  for (const std::string& name : Entries(from, error)) {
    std::string source = from + "/" + name, target = to + "/" + name;
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0) {
      MoveNew(source, target, outcome);
    } else if (S_ISDIR(info.st_mode) && IsRealFolder(source)) {
      Merge(source, target, outcome);
    } else {
      outcome.kept = true;
    }
  }
  if (error) {
    outcome.Failed(error);
    return;
  }
  if (rmdir(from.c_str()) != 0) {
    if (errno == ENOTEMPTY || errno == EEXIST) {
      outcome.kept = true;
    } else {
      outcome.Failed(errno);
    }
  }
}

// Trailing slashes go because lstat would follow a symlink written with one. A lone "/" stays, and
// null becomes empty, which the caller rejects.
std::string Trimmed(const char* path) {
  std::string text = path ? path : "";
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

// Tests make a rename fail (across file systems, say) with this.
void SetFileOperationRenameForTesting(int (*rename)(const char*, const char*)) {
  // Initialised on the first call, before g_rename changes, so a later null can restore the
  // system's rename.
  static auto* const system = g_rename;
  g_rename = rename ? rename : system;
}

int SHFileOperationA(LPSHFILEOPSTRUCTA operation) {
  if (!operation || operation->wFunc != FO_MOVE) return ERROR_INVALID_FUNCTION;
  std::string from = Trimmed(operation->pFrom), to = Trimmed(operation->pTo);
  if (from.empty() || to.empty()) return ERROR_INVALID_PARAMETER;
  struct stat info {};
  if (lstat(from.c_str(), &info) != 0) return static_cast<int>(Win32ErrorFromErrno(errno));

  Outcome outcome;
  struct stat target {};
  if (lstat(to.c_str(), &target) != 0) {
    MoveNew(from, to, outcome);
  } else if (S_ISDIR(target.st_mode) && S_ISDIR(info.st_mode)) {
    Merge(from, to, outcome);
  } else {
    outcome.kept = true;
  }
  // An error outranks kept entries: if one entry failed and another was kept, the caller gets the
  // error's code.
  if (outcome.error) return static_cast<int>(Win32ErrorFromErrno(outcome.error));
  return outcome.kept ? static_cast<int>(ERROR_ALREADY_EXISTS) : 0;
}
