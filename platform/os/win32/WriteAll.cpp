/*
 * Repeats a write call, advancing by what each took, until no bytes remain.
 */
#include "platform/os/win32/WriteAll.h"

#include <algorithm>

BOOL WriteAtPosition(HANDLE file, const void* data, DWORD size, DWORD* written) {
  return ::WriteFile(file, data, size, written, nullptr);
}

DWORD WriteAll(HANDLE file, const char* data, std::size_t size, WriteCall write, DWORD stalled) {
  std::size_t done = 0;
  while (done < size) {
    DWORD written = 0;
    // At most 1 GiB a call, so 2.5 GiB needs at least three.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    if (!write(file, data + done, chunk, &written)) return ::GetLastError();
    // Otherwise this would loop forever.
    if (written == 0) return stalled;
    done += written;
  }
  return ERROR_SUCCESS;
}
