#include "platform/os/WholeWrite.h"

#include "platform/os/LastError.h"

namespace {

BOOL WriteOnce(const char* path, DWORD access, DWORD disposition, const std::string& bytes) {
  if (!path || !*path) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Other writers and readers keep the file open too; nobody holds it alone.
  HANDLE file = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  // With only FILE_APPEND_DATA the system places each write at the end as it
  // happens, so a block written in one call lands whole.
  std::size_t done = 0;
  DWORD error = ERROR_SUCCESS;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      error = written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_HANDLE_DISK_FULL : GetLastError();
      break;
    }
    done += written;
  }
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

}  // namespace

BOOL AppendWholeBlock(const char* path, const std::string& bytes) {
  return WriteOnce(path, FILE_APPEND_DATA, OPEN_ALWAYS, bytes);
}

BOOL ReplaceWithWholeBlock(const char* path, const std::string& bytes) {
  return WriteOnce(path, GENERIC_WRITE, CREATE_ALWAYS, bytes);
}
