#include "platform/os/ShellFileOperation.h"

#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"
#include "platform/os/SharedAccessSecurity.h"
#include "platform/os/win32/SharedAccessApply.h"

#include <string>
#include <vector>

namespace {

// Deeper trees are left where they stand, as a planted chain of folders could not
// be worked through otherwise.
constexpr int kMaxDepth = 32;

std::string Join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// A folder held open while the move works in it: never a reparse point, and,
// opened without FILE_SHARE_DELETE, not renamed, deleted or replaced by anyone
// meanwhile. Closed before the folder itself is removed.
class HeldFolder {
public:
  explicit HeldFolder(const std::string& path) {
    m_handle = CreateFileA(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
      m_error = GetLastError();
      return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The name is asked too, once it is held: Wine opens a folder link's target
    // even with FILE_FLAG_OPEN_REPARSE_POINT, but shows the link as one by name.
    const DWORD named = GetFileAttributesA(path.c_str());
    if (!GetFileInformationByHandle(m_handle, &info)) {
      m_error = GetLastError();
    } else if ((info.dwFileAttributes | named) & FILE_ATTRIBUTE_REPARSE_POINT || named == INVALID_FILE_ATTRIBUTES) {
      m_error = ERROR_CANT_RESOLVE_FILENAME;
    } else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      m_error = ERROR_DIRECTORY;
    }
    if (m_error) Release();
  }
  ~HeldFolder() { Release(); }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  bool ok() const { return m_handle != INVALID_HANDLE_VALUE; }
  DWORD error() const { return m_error; }
  void Release() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
  }

private:
  HANDLE m_handle = INVALID_HANDLE_VALUE;
  DWORD m_error = ERROR_SUCCESS;
};

struct Entry {
  std::string name;
  DWORD attributes;
};

std::vector<Entry> Entries(const std::string& folder, DWORD& error) {
  std::vector<Entry> entries;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileExA(Join(folder, "*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) error = GetLastError();
    return entries;
  }
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") entries.push_back({name, found.dwFileAttributes});
  } while (FindNextFileA(search, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) error = GetLastError();
  FindClose(search);
  return entries;
}

bool IsClash(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

struct Mover {
  const FolderMoveOptions& options;
  DWORD error = ERROR_SUCCESS;  // of the first failed step
  bool clash = false;           // entries left because the destination had them
  bool link = false;            // reparse points left
  bool special = false;         // too-deep folders left

  void Failed(DWORD e) {
    if (!error) error = e ? e : ERROR_GEN_FAILURE;
  }

  // What now stands at the moved file's name inherits from its new folder, unless
  // it is a reparse point or that would widen its access (InheritMovedFileAccess).
  void ShareMovedFile(const std::string& path) {
    if (!options.shareMoved) return;
    MovedFileAccess access = MovedFileAccess::OwnAccess;
    DWORD failure = InheritMovedFileAccess(path.c_str(), &access);
    if (failure) {
      if (options.notShared) options.notShared(path.c_str(), failure, options.context);
    } else if (access == MovedFileAccess::OtherNames && options.keptAccess) {
      // An access list of its own is what the family's programs give their files
      // here: kept without a word.
      options.keptAccess(path.c_str(), KeptAccess::OtherNames, options.context);
    }
  }

  void MoveEntries(const std::string& from, const std::string& to, int depth);
  void MoveFile(const std::string& from, const std::string& to);
  void CopyAcross(const std::string& from, const std::string& to);
  void MoveFolder(const std::string& from, const std::string& to, int depth);
  bool MakeFolder(const std::string& path);
};

void Mover::MoveEntries(const std::string& from, const std::string& to, int depth) {
  DWORD listError = ERROR_SUCCESS;
  for (const Entry& entry : Entries(from, listError)) {
    const std::string source = Join(from, entry.name), target = Join(to, entry.name);
    if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      link = true;
    } else if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      MoveFile(source, target);
    } else if (depth < kMaxDepth) {
      MoveFolder(source, target, depth + 1);
    } else {
      special = true;
    }
  }
  if (listError) Failed(listError);
}

// Renaming moves a reparse point swapped in meanwhile as the link it is, never
// its target, and never replaces what the destination has.
void Mover::MoveFile(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
    ShareMovedFile(to);
  } else if (IsClash(GetLastError())) {
    clash = true;
  } else if (GetLastError() == ERROR_NOT_SAME_DEVICE) {
    CopyAcross(from, to);
  } else if (!IsGone(GetLastError())) {
    Failed(GetLastError());
  }
}

// The file's bytes under a temporary name beside the destination, published
// whole where its name is free, then the source removed.
void Mover::CopyAcross(const std::string& from, const std::string& to) {
  // A copy would be a new file with the folder's access: one with other names or
  // an access list of its own stays where it is.
  MovedFileAccess access = MovedFileAccess::OwnAccess;
  DWORD error = JudgeMovedFileAccess(from.c_str(), &access);
  if (error && !IsGone(error)) Failed(error);
  if (error || access != MovedFileAccess::Inherited) {
    if (!error) special = true;
    return;
  }
  const std::string temporary = FolderOfPath(to.c_str()).str() + "." + PathFindFileNameA(to.c_str()) + ".move-" +
                                std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
  if (!CopyFileExA(from.c_str(), temporary.c_str(), nullptr, nullptr, nullptr,
                   COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK)) {
    if (!IsGone(GetLastError())) Failed(GetLastError());
    return;
  }
  if (!MoveFileExA(temporary.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DWORD e = GetLastError();
    DeleteFileA(temporary.c_str());
    if (IsClash(e)) clash = true;
    else Failed(e);
    return;
  }
  ShareMovedFile(to);
  if (!DeleteFileA(from.c_str()) && !IsGone(GetLastError())) Failed(GetLastError());
}

// The destination folder, made when missing (with shared access when asked).
bool Mover::MakeFolder(const std::string& path) {
  SharedAccessSecurity security;
  if (CreateDirectoryA(path.c_str(), options.shareMoved ? security.Attributes() : nullptr)) return true;
  if (GetLastError() == ERROR_ALREADY_EXISTS) return true;
  Failed(GetLastError());
  return false;
}

void Mover::MoveFolder(const std::string& from, const std::string& to, int depth) {
  {
    HeldFolder source(from);
    if (!source.ok()) {
      if (source.error() == ERROR_CANT_RESOLVE_FILENAME) link = true;  // swapped since it was listed
      else if (!IsGone(source.error())) Failed(source.error());
      return;
    }
    if (!MakeFolder(to)) return;
    HeldFolder target(to);
    if (!target.ok()) {
      // A link or a file of that name: the source stays.
      if (target.error() == ERROR_CANT_RESOLVE_FILENAME || target.error() == ERROR_DIRECTORY) clash = true;
      else Failed(target.error());
      return;
    }
    MoveEntries(from, to, depth);
  }
  // Only an emptied folder goes.
  if (!RemoveDirectoryA(from.c_str()) && GetLastError() != ERROR_DIR_NOT_EMPTY && !IsGone(GetLastError()))
    Failed(GetLastError());
}

std::string Trimmed(const char* path) {
  std::string text = path ? ToNativeSeparators(path).str() : "";
  while (text.size() > 3 && text.back() == '\\') text.pop_back();
  return text;
}

// Renames the folder to the first free name of base, base.2, ... base.9 beside it;
// its new path, or empty.
std::string SetAside(const std::string& path, const char* base) {
  const std::string parent = FolderOfPath(path.c_str()).str();
  for (int i = 1; i <= 9; ++i) {
    std::string aside = parent + (i == 1 ? std::string(base) : std::string(base) + "." + std::to_string(i));
    if (MoveFileExA(path.c_str(), aside.c_str(), 0)) return aside;
    if (!IsClash(GetLastError())) return std::string();
  }
  return std::string();
}

FolderMoveResult Result(DWORD code, bool failed) {
  FolderMoveResult result;
  result.code = static_cast<int>(code);
  result.failed = failed;
  return result;
}

}  // namespace

FolderMoveResult MoveFolderContents(const char* fromPath, const char* toPath, const FolderMoveOptions& options) {
  const std::string from = Trimmed(fromPath), to = Trimmed(toPath);
  if (from.empty() || to.empty()) return Result(ERROR_INVALID_PARAMETER, true);
  Mover mover{options};
  {
    HeldFolder source(from);
    if (!source.ok()) return Result(source.error(), true);
    if (mover.MakeFolder(to)) {
      HeldFolder target(to);
      if (target.ok()) {
        mover.MoveEntries(from, to, 0);
      } else if (target.error() == ERROR_CANT_RESOLVE_FILENAME || target.error() == ERROR_DIRECTORY) {
        mover.clash = true;
      } else {
        mover.Failed(target.error());
      }
    }
  }
  if (!RemoveDirectoryA(from.c_str()) && GetLastError() != ERROR_DIR_NOT_EMPTY &&
      !IsGone(GetLastError()))
    mover.Failed(GetLastError());
  if (mover.error) return Result(mover.error, true);
  if (!mover.clash && !mover.link && !mover.special) return Result(ERROR_SUCCESS, false);
  FolderMoveResult result =
      Result(mover.clash ? ERROR_ALREADY_EXISTS : mover.link ? ERROR_CANT_RESOLVE_FILENAME : ERROR_ACCESS_DENIED, false);
  if (options.leftoverName) result.leftover = SetAside(from, options.leftoverName);
  return result;
}
