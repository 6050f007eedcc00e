/*
 * Finds the path of the running program, or of the loaded module that holds a given address, and
 * copies it out under the Windows buffer rules. The lookup sets the last error when it returns an
 * empty path, and GetModuleFileNameA passes that on unchanged.
 */
#include "platform/os/ModuleFileName.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

CString ExecutablePath() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof path)) {  // a name that filled the buffer may be cut
    SetLastErrorFromErrno(n <= 0 ? errno : ENAMETOOLONG);
    return CString();
  }
  // readlink adds no terminator, so the length is passed.
  return CString(path, static_cast<int>(n));
}

}  // namespace

CString GetModuleFilePath(HMODULE module) {
  if (!module) return ExecutablePath();
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(module), &info) || !info.dli_fname) {
    SetLastError(ERROR_INVALID_HANDLE);
    return CString();
  }
  // The main program is reported by the name it was started with, or not at all.
  if (!*info.dli_fname || !std::strchr(info.dli_fname, '/')) return ExecutablePath();
  char resolved[PATH_MAX];
  // If the file can no longer be resolved, the loader's own name is the answer.
  if (realpath(info.dli_fname, resolved)) return CString(resolved);
  return CString(info.dli_fname);
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  CString path = GetModuleFilePath(module);
  if (path.IsEmpty()) {
    buffer[0] = '\0';
    return 0;
  }
  DWORD length = static_cast<DWORD>(path.GetLength());
  // The length leaves out the terminator: a 10-character path needs size 11, and size 10 yields 9
  // characters and returns 10.
  if (length >= size) {
    std::memcpy(buffer, path.GetString(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.GetString(), length + 1);
  SetLastError(ERROR_SUCCESS);
  return length;
}
