#include "platform/os/WholeWrite.h"

#include "platform/os/LastError.h"
#include "platform/os/win32/WriteAll.h"

namespace {

// Appenders of one file take turns through a lock on a byte far past its end, so
// that a block lands whole even where appends are not atomic (under Wine the
// blocks of concurrent appenders split and overwrite each other). A holder that never lets go only costs this
// much waiting; the block is then appended without the lock.
constexpr DWORD kLockWaitMs = 2000;
constexpr DWORD kTurnByteHigh = 0x7FFFFFFF;

class AppendTurn {
public:
  explicit AppendTurn(HANDLE file) : m_file(file) {
    m_where.OffsetHigh = kTurnByteHigh;
    for (DWORD waited = 0;; waited += 5) {
      if (LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &m_where)) {
        m_held = true;
        return;
      }
      if (GetLastError() != ERROR_LOCK_VIOLATION || waited >= kLockWaitMs) return;
      Sleep(5);
    }
  }
  ~AppendTurn() {
    if (m_held) UnlockFileEx(m_file, 0, 1, 0, &m_where);
  }
  AppendTurn(const AppendTurn&) = delete;
  AppendTurn& operator=(const AppendTurn&) = delete;

private:
  HANDLE m_file;
  OVERLAPPED m_where{};
  bool m_held = false;
};

// A disk that takes nothing more is full.
DWORD WriteBlock(HANDLE file, const std::string& bytes) {
  return WriteAll(file, bytes.data(), bytes.size(), WriteAtPosition, ERROR_HANDLE_DISK_FULL);
}

// Nothing but a plain disk file with one name is written to. Wine opens a file
// link's target even with FILE_FLAG_OPEN_REPARSE_POINT, but shows the link as one
// by name, so the name is asked too.
bool IsPlainFile(HANDLE file, const char* path) {
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD named = GetFileAttributesA(path);
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         named != INVALID_FILE_ATTRIBUTES && !((info.dwFileAttributes | named) & FILE_ATTRIBUTE_REPARSE_POINT) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks == 1;
}

// Moves the newest lines, up to half the cap, to the file's start and cuts the
// rest, through a second handle of the same open file (an appending handle
// writes only at the end); no name is looked up again.
DWORD KeepNewestHalf(HANDLE file, std::size_t capBytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return GetLastError();
  if (static_cast<unsigned long long>(size.QuadPart) <= capBytes) return ERROR_SUCCESS;
  HANDLE whole = ReOpenFile(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            FILE_FLAG_OPEN_REPARSE_POINT);
  if (whole == INVALID_HANDLE_VALUE) return GetLastError();
  std::string tail(capBytes / 2, '\0');
  LARGE_INTEGER at{};
  at.QuadPart = size.QuadPart - static_cast<LONGLONG>(tail.size());
  DWORD got = 0;
  DWORD error = ERROR_SUCCESS;
  if (!SetFilePointerEx(whole, at, nullptr, FILE_BEGIN) ||
      !ReadFile(whole, tail.data(), static_cast<DWORD>(tail.size()), &got, nullptr))
    error = GetLastError();
  if (error == ERROR_SUCCESS) {
    tail.resize(got);
    tail.erase(0, FirstWholeLine(tail));
    at.QuadPart = 0;
    if (!SetFilePointerEx(whole, at, nullptr, FILE_BEGIN)) error = GetLastError();
    if (error == ERROR_SUCCESS) error = WriteBlock(whole, tail);
    if (error == ERROR_SUCCESS && !SetEndOfFile(whole)) error = GetLastError();
  }
  CloseHandle(whole);
  return error;
}

// Appends (the lock needs read access beside FILE_APPEND_DATA) or replaces. The
// file is emptied only once it is known to be a plain file.
BOOL WriteOnce(const char* path, bool append, const std::string& bytes, std::size_t capBytes) {
  if (!path || !*path) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Other writers and readers keep the file open too; nobody holds it alone. With
  // FILE_APPEND_DATA and no FILE_WRITE_DATA every write goes to the end.
  HANDLE file = CreateFileA(path, append ? FILE_APPEND_DATA | FILE_READ_DATA : GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD error = ERROR_SUCCESS;
  if (!IsPlainFile(file, path)) {
    error = ERROR_ACCESS_DENIED;
  } else if (append) {
    AppendTurn turn(file);
    error = WriteBlock(file, bytes);
    if (error == ERROR_SUCCESS) error = KeepNewestHalf(file, capBytes);
  } else {
    error = SetEndOfFile(file) ? WriteBlock(file, bytes) : GetLastError();
  }
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

}  // namespace

BOOL AppendWholeBlock(const char* path, const std::string& bytes, std::size_t capBytes) {
  return WriteOnce(path, true, bytes, capBytes);
}

BOOL ReplaceWithWholeBlock(const char* path, const std::string& bytes) { return WriteOnce(path, false, bytes, 0); }
