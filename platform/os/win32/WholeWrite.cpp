#include "platform/os/WholeWrite.h"

#include "platform/os/LastError.h"

#include <algorithm>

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

DWORD WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_HANDLE_DISK_FULL;
    done += written;
  }
  return ERROR_SUCCESS;
}

// Appends (the lock needs read access beside FILE_APPEND_DATA) or replaces.
BOOL WriteOnce(const char* path, bool append, const std::string& bytes) {
  if (!path || !*path) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Other writers and readers keep the file open too; nobody holds it alone. With
  // FILE_APPEND_DATA and no FILE_WRITE_DATA every write goes to the end.
  HANDLE file = CreateFileA(path, append ? FILE_APPEND_DATA | FILE_READ_DATA : GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD error = ERROR_SUCCESS;
  if (append) {
    AppendTurn turn(file);
    error = WriteAll(file, bytes);
  } else {
    error = WriteAll(file, bytes);
  }
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

}  // namespace

BOOL AppendWholeBlock(const char* path, const std::string& bytes) { return WriteOnce(path, true, bytes); }

BOOL ReplaceWithWholeBlock(const char* path, const std::string& bytes) { return WriteOnce(path, false, bytes); }
