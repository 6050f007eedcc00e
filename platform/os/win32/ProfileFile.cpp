#include "platform/os/win32/ProfileFile.h"

#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/ProfileFileNames.h"
#include "platform/os/ProfileLockWait.h"
#include "platform/os/win32/ProfileFileIo.h"
#include "platform/os/win32/ProfileJournal.h"

#include <sddl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <utility>

namespace {

bool g_locking = true;

// The POSIX rename of Windows 10 1709 and later (the SDK declares it only for
// builds that require that version).
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1, kRenamePosixSemantics = 0x2;

// The system's rule: a name without any folder is a file of the Windows folder,
// never of the current one.
ProfilePathParts SplitPath(const char* fileName) {
  if (fileName && *fileName && !std::strpbrk(fileName, "\\/:")) {
    static const std::string windows = [] {
      char folder[MAX_PATH + 1] = {};
      const UINT length = ::GetWindowsDirectoryA(folder, sizeof folder);
      return length > 0 && length < sizeof folder ? std::string(folder, length) : std::string();
    }();
    if (!windows.empty()) return SplitProfilePath((windows + (windows.back() == '\\' ? "" : "\\") + fileName).c_str());
  }
  return SplitProfilePath(fileName);
}

BOOL Fail(DWORD code) { return FailWith(code); }

// Why a settings file may not be used, or ERROR_SUCCESS.
DWORD RefusalOf(const CFileFacts& facts) {
  if (facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) return ERROR_CANT_RESOLVE_FILENAME;
  if (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  if (facts.size > static_cast<std::uint64_t>(kMaxProfileFileSize)) return ERROR_FILE_TOO_LARGE;
  return ERROR_SUCCESS;
}

std::string InFolder(const ProfilePathParts& name, const std::string& entry) {
  std::string path = name.folder;
  if (path.back() != '\\') path += '\\';
  return path + entry;
}

std::uint64_t RandomBits() {
  LARGE_INTEGER counter{};
  ::QueryPerformanceCounter(&counter);
  static std::uint64_t sequence = 0;
  std::uint64_t mix = static_cast<std::uint64_t>(counter.QuadPart) ^
                      (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ (++sequence << 48);
  // Uniqueness comes from CREATE_NEW; this only spreads the names.
  return mix * 6364136223846793005ULL + 1442695040888963407ULL;
}

// The folder is held open, without delete sharing, for the whole write, so it can
// be neither renamed nor swapped for a link while the file is published into it.
// A link or junction in its place is refused: Windows shows it on the handle of
// the link itself, Wine on the name only.
DWORD OpenFolder(const std::string& folder, CHandle& handle, BY_HANDLE_FILE_INFORMATION& info) {
  handle.Reset(::CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.Valid()) {
    DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error;
  }
  if (!::GetFileInformationByHandle(handle.Get(), &info)) return ::GetLastError();
  const DWORD byName = ::GetFileAttributesA(folder.c_str());
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
  if ((info.dwFileAttributes | (byName == INVALID_FILE_ATTRIBUTES ? 0 : byName)) & FILE_ATTRIBUTE_REPARSE_POINT)
    return ERROR_CANT_RESOLVE_FILENAME;
  return ERROR_SUCCESS;
}

// Changes whenever a writer publishes into the folder (the rename writes it).
std::uint64_t FolderChange(const std::string& folder) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(folder.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The writers' lock: a mutex named after the folder's file index and the file's
// name as the file system compares it (upper case), so that every path to the file
// (other case, a share, another drive letter for the same folder under Wine) meets
// the same one; two files that happen to share a name only wait for each other.
// Not the file itself: a file that anyone holds open cannot be replaced in one step
// (MoveFileExA refuses it, and Wine's ReplaceFileA moves the old file aside first,
// so that readers and waiting writers find none). The folder is held without
// delete sharing meanwhile, so its index stays its own.
std::string LockName(const BY_HANDLE_FILE_INFORMATION& folder, const std::string& base) {
  std::string folded(base.size() * 2 + 1, '\0');
  const int length = base.empty() ? 0
                                  : ::LCMapStringA(LOCALE_INVARIANT, LCMAP_UPPERCASE, base.data(),
                                                   static_cast<int>(base.size()), folded.data(),
                                                   static_cast<int>(folded.size()));
  folded.resize(length > 0 ? static_cast<size_t>(length) : 0);
  if (folded.empty()) folded = base;
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (unsigned char c : folded) hash = (hash ^ c) * 1099511628211ULL;
  char name[96];
  std::snprintf(name, sizeof name, "Global\\OstrelKeld.Profile.%08lx%08lx.%016llx",
                static_cast<unsigned long>(folder.nFileIndexHigh), static_cast<unsigned long>(folder.nFileIndexLow),
                static_cast<unsigned long long>(hash));
  return name;
}

class CWritersLock {
public:
  explicit CWritersLock(std::string name) : m_name(std::move(name)) {}
  ~CWritersLock() {
    if (m_owned) ::ReleaseMutex(m_mutex.Get());
    m_mutex.Release();
  }
  // Waits on the mutex itself: the system gives it to a waiter at its release,
  // where a poller could lose every release to the others.
  ProfileLockAttempt Take(DWORD waitMs, DWORD& error) {
    if (!m_mutex.Valid()) {
      const DWORD openError = Open();
      // Any user may make the name first, as something else or as a mutex nobody
      // may wait on, and no name is safe from that: such a squatter is waited out
      // as a holder would be, so it costs a write no more than a held lock.
      if (openError == ERROR_INVALID_HANDLE || openError == ERROR_ACCESS_DENIED) {
        ::Sleep(waitMs);
        return ProfileLockAttempt::Busy;
      }
      if (openError != ERROR_SUCCESS) {
        error = openError;
        return ProfileLockAttempt::Failed;
      }
    }
    switch (::WaitForSingleObject(m_mutex.Get(), waitMs)) {
      case WAIT_OBJECT_0:
      case WAIT_ABANDONED:  // its holder was killed; what it published is whole
        m_owned = true;
        return ProfileLockAttempt::Taken;
      case WAIT_TIMEOUT: return ProfileLockAttempt::Busy;
      default: error = ::GetLastError(); return ProfileLockAttempt::Failed;
    }
  }

private:
  // Every user's writers must be able to wait on it, whoever made it first.
  DWORD Open() {
    PSECURITY_DESCRIPTOR everyone = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;0x00100001;;;WD)", SDDL_REVISION_1, &everyone,
                                                           nullptr);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, everyone, FALSE};
    HANDLE mutex = ::CreateMutexA(everyone ? &attributes : nullptr, FALSE, m_name.c_str());
    if (!mutex) mutex = ::OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, m_name.c_str());
    const DWORD error = mutex ? ERROR_SUCCESS : ::GetLastError();
    if (everyone) ::LocalFree(everyone);
    m_mutex.Reset(mutex ? mutex : INVALID_HANDLE_VALUE);
    return error;
  }

  std::string m_name;
  CHandle m_mutex;
  bool m_owned = false;
};

// Under the lock no other writer has a temporary file open: any of base's that is
// left belongs to a writer that was killed.
void RemoveStaleTemporaries(const ProfilePathParts& name) {
  WIN32_FIND_DATAA entry{};
  HANDLE find = ::FindFirstFileA(InFolder(name, "." + name.base + ".*.tmp").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (IsProfileTemporaryOf(entry.cFileName, name.base)) ::DeleteFileA(InFolder(name, entry.cFileName).c_str());
  } while (::FindNextFileA(find, &entry));
  ::FindClose(find);
}

// Renames temp over path, which open handles of readers do not hold up (the
// system's POSIX rename, where it has one).
bool RenameOverOpenFile(const std::string& temp, const std::string& path) {
  CHandle source(::CreateFileA(temp.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!source.Valid()) return false;
  const int wideLength = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  if (wideLength <= 0) return false;
  std::string buffer(sizeof(FILE_RENAME_INFO) + static_cast<size_t>(wideLength) * sizeof(WCHAR), '\0');
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  const DWORD flags = kRenameReplaceIfExists | kRenamePosixSemantics;
  std::memcpy(info, &flags, sizeof flags);  // the union's Flags, which the SDK names in C++ differently
  info->FileNameLength = static_cast<DWORD>((wideLength - 1) * sizeof(WCHAR));
  ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, info->FileName, wideLength);
  return ::SetFileInformationByHandle(source.Get(), kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size())) != 0;
}

// Whether the file cannot be replaced while it stands: another program holds it
// without letting it be deleted, or this user may change it but not delete it.
bool HeldFromReplacement(const std::string& path) {
  CHandle probe(OpenNoFollow(path, DELETE));
  if (probe.Valid()) return false;
  const DWORD error = ::GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

enum class Publication { Published, HeldOpen, Failed };

// Puts the temporary copy in the file's place in one step. Without a POSIX rename
// (older Windows, Wine) a reader that has the file open for a moment holds the
// rename up; it is tried again for a while. A file that cannot be replaced (or
// still is not after that while) is for writing in place, as the system's own
// profile functions do.
Publication Publish(const std::string& temp, const std::string& path) {
  // Asked once a process: a system without it refuses the class itself.
  static bool posixRename = true;
  if (posixRename) {
    if (RenameOverOpenFile(temp, path)) return Publication::Published;
    const DWORD error = ::GetLastError();
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
      posixRename = false;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProfileLockWaitMs);
  for (;;) {
    if (::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return Publication::Published;
    const DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return Publication::Failed;
    if (std::chrono::steady_clock::now() > until || HeldFromReplacement(path)) {
      ::SetLastError(error);
      return Publication::HeldOpen;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// The file rewritten where it stands, under a journal of its old text, and only the
// very file read under the lock.
bool WriteInPlace(const ProfilePathParts& name, const ProfileJournalFileId& read, const std::string& oldBytes,
                  const std::string& bytes, const CKeptAccessList& access) {
  CHandle file(OpenNoFollow(name.path, GENERIC_READ | GENERIC_WRITE));
  if (!file.Valid()) return false;
  CFileFacts facts;
  ProfileJournalFileId id;
  if (!QueryFacts(file.Get(), facts) || !QueryFileId(file.Get(), id)) return false;
  if (!(id == read) || facts.links != 1 || (facts.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return Fail(ERROR_ACCESS_DENIED);
  CProfileJournal journal;
  if (!journal.Begin(name, id, oldBytes, access)) return false;
  const bool marked = (facts.attributes & kInPlaceMark) != 0;
  if (!marked && !SetInPlaceMark(file.Get(), true)) {
    const DWORD error = ::GetLastError();
    journal.Retire();
    return Fail(error);
  }
  auto unmark = [&] {
    if (!marked) SetInPlaceMark(file.Get(), false);  // left on, it only slows readers down
  };
  // Room first, so that a full disk fails before a byte of the old text is lost.
  if (bytes.size() > facts.size) {
    LARGE_INTEGER end{}, old{};
    end.QuadPart = static_cast<LONGLONG>(bytes.size());
    old.QuadPart = static_cast<LONGLONG>(facts.size);
    if (!::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.Get())) {
      const DWORD error = ::GetLastError();
      if (::SetFilePointerEx(file.Get(), old, nullptr, FILE_BEGIN)) ::SetEndOfFile(file.Get());
      unmark();
      journal.Retire();
      return Fail(error);
    }
  }
  if (!OverwriteWhole(file.Get(), bytes)) {
    const DWORD error = ::GetLastError();
    // Put back at once; if even that fails the journal stays for the next access.
    if (OverwriteWhole(file.Get(), oldBytes)) {
      unmark();
      journal.Retire();
    }
    return Fail(error);
  }
  unmark();
  journal.Retire();
  return file.Release();
}

BOOL Rewrite(const char* fileName, const std::function<bool(std::string&)>& edit) {
  if (!fileName || !*fileName || !edit) return Fail(ERROR_INVALID_PARAMETER);
  const ProfilePathParts name = SplitPath(fileName);
  if (name.base.empty() || name.base == "." || name.base == "..") return Fail(ERROR_ACCESS_DENIED);

  CHandle folder;
  BY_HANDLE_FILE_INFORMATION folderInfo{};
  if (DWORD error = OpenFolder(name.folder, folder, folderInfo); error != ERROR_SUCCESS) return Fail(error);
  CWritersLock lock(LockName(folderInfo, name.base));
  DWORD error = ERROR_SUCCESS;
  if (g_locking) {
    const auto take = [&](unsigned long ms) { return lock.Take(ms, error); };
    switch (WaitOnProfileLock(take, [&] { return FolderChange(name.folder); })) {
      case ProfileLockResult::Taken: break;
      case ProfileLockResult::Failed: return Fail(error);
      case ProfileLockResult::TimedOut: return Fail(ERROR_SHARING_VIOLATION);
    }
  }
  // A crashed in-place write is undone before anything else reads the file.
  if (!RecoverProfileJournal(name)) return FALSE;
  RemoveStaleTemporaries(name);

  // The current text. Opened for writing too, so that a file this user may not
  // write (or another program holds without write sharing) is refused before
  // anything is made, as the system's own functions refuse it.
  std::string bytes;
  CKeptAccessList keptAccess;
  ProfileJournalFileId oldId;
  CHandle old(OpenNoFollow(name.path, GENERIC_READ | GENERIC_WRITE));
  const bool hadFile = old.Valid();
  if (hadFile) {
    CFileFacts facts;
    if (!QueryFacts(old.Get(), facts)) return FALSE;
    if (DWORD refusal = RefusalOf(facts); refusal != ERROR_SUCCESS) return Fail(refusal);
    // A second name of a file elsewhere would have that file's text republished here.
    if (facts.links != 1 || (facts.attributes & FILE_ATTRIBUTE_READONLY)) return Fail(ERROR_ACCESS_DENIED);
    if (!ReadWhole(old.Get(), facts.size, bytes) || !QueryFileId(old.Get(), oldId) || !keptAccess.Take(old.Get()))
      return FALSE;
    old.Release();
  } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
    return FALSE;
  }

  const std::string oldBytes = bytes;
  if (!edit(bytes)) return TRUE;
  if (bytes.size() > static_cast<size_t>(kMaxProfileFileSize)) return Fail(ERROR_FILE_TOO_LARGE);

  std::string temp;
  CHandle out;
  for (int attempt = 0; attempt < 8 && !out.Valid(); ++attempt) {
    temp = InFolder(name, ProfileTemporaryName(name.base, RandomBits()));
    out.Reset(::CreateFileA(temp.c_str(), GENERIC_WRITE | WRITE_DAC, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!out.Valid() && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!out.Valid()) return FALSE;
  auto abandon = [&] {
    const DWORD code = ::GetLastError();
    out.Release();
    ::DeleteFileA(temp.c_str());
    return Fail(code);
  };
  // The replaced file's access list goes with it. On disk before it takes the
  // name, so that a crash leaves the old text or the new.
  if (!keptAccess.GiveTo(out.Get())) return abandon();
  if (!WriteWhole(out.Get(), bytes) || !FlushWhole(out.Get())) return abandon();
  if (!out.Release()) return abandon();
  switch (Publish(temp, name.path)) {
    case Publication::Published: return TRUE;
    case Publication::Failed: return abandon();
    case Publication::HeldOpen:
      if (!hadFile) return abandon();
      ::DeleteFileA(temp.c_str());
      return WriteInPlace(name, oldId, oldBytes, bytes, keptAccess) ? TRUE : FALSE;
  }
  return abandon();
}

// A file rewritten in place carries the mark, and has its journal beside it, for
// as long as the write runs (or after a crash): with no writer holding the lock it is recovered (rolled
// back or cleared) and the file read again; with one, a whole journal holds the
// text as it was before that write, and that is what is read.
void SettleInPlaceRead(const ProfilePathParts& name, HANDLE file, std::string& bytes) {
  CHandle folder;
  BY_HANDLE_FILE_INFORMATION folderInfo{};
  if (OpenFolder(name.folder, folder, folderInfo) != ERROR_SUCCESS) return;
  CWritersLock lock(LockName(folderInfo, name.base));
  DWORD error = ERROR_SUCCESS;
  if (lock.Take(0, error) == ProfileLockAttempt::Taken && RecoverProfileJournal(name)) {
    CFileFacts facts;
    LARGE_INTEGER start{};
    std::string again;
    if (QueryFacts(file, facts) && RefusalOf(facts) == ERROR_SUCCESS &&
        ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && ReadWhole(file, facts.size, again))
      bytes.swap(again);
    return;
  }
  ProfileJournalFileId id;
  std::string old;
  if (QueryFileId(file, id) && ReadValidProfileJournal(name, id, old)) bytes.swap(old);
  // Else a journal still being written: the file was not touched yet.
}

// ReadProfileBytes, the last error set on failure.
bool ReadFileBytes(const char* fileName, std::string& bytes) {
  bytes.clear();
  if (!fileName || !*fileName) return Fail(ERROR_FILE_NOT_FOUND);
  const ProfilePathParts name = SplitPath(fileName);
  CHandle file(OpenNoFollow(name.path, GENERIC_READ));
  if (!file.Valid()) return false;
  // A file that changed while it was read was rewritten in place: read again.
  for (int attempt = 0;; ++attempt) {
    CFileFacts facts;
    if (!QueryFacts(file.Get(), facts)) return false;
    if (DWORD refusal = RefusalOf(facts); refusal != ERROR_SUCCESS) return Fail(refusal);
    LARGE_INTEGER start{};
    if ((attempt > 0 && !::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN)) ||
        !ReadWhole(file.Get(), facts.size, bytes)) {
      bytes.clear();
      return false;
    }
    FILE_BASIC_INFO after{};
    if (!::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &after, sizeof after)) return true;
    if ((facts.attributes | after.FileAttributes) & kInPlaceMark) {
      SettleInPlaceRead(name, file.Get(), bytes);
      return true;
    }
    if (attempt == 3 || static_cast<std::uint64_t>(after.LastWriteTime.QuadPart) == facts.changed) return true;
  }
}

}  // namespace

std::string ProfileWritersLockName(const char* fileName) {
  const ProfilePathParts name = SplitPath(fileName);
  CHandle folder;
  BY_HANDLE_FILE_INFORMATION info{};
  return OpenFolder(name.folder, folder, info) == ERROR_SUCCESS ? LockName(info, name.base) : std::string();
}

bool ReadProfileBytes(const char* fileName, std::string& bytes, DWORD* error) {
  if (ReadFileBytes(fileName, bytes)) return true;
  if (error) *error = ::GetLastError();
  return false;
}

BOOL RewriteProfileFile(const char* fileName, const std::function<bool(std::string&)>& edit) {
  // No exception leaves the engine: out of memory, or an editor's own, is a failure.
  try {
    return Rewrite(fileName, edit);
  } catch (const std::bad_alloc&) {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    ::SetLastError(ERROR_GEN_FAILURE);
  }
  return FALSE;
}

void SetProfileLockingEnabled(bool enabled) { g_locking = enabled; }
