#include "platform/os/ModuleFileName.h"

#include "platform/os/LastError.h"

#include <string>

namespace {

// Windows' own limit for a path with the \\?\ prefix.
constexpr DWORD kLongestPath = 32768;

// The loaded module that holds address; a module handle is its own base address,
// so a handle names itself.
HMODULE ModuleHolding(HMODULE address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(address), &module))
    return nullptr;
  return module;
}

}  // namespace

CString GetModuleFilePath(HMODULE module) {
  if (module) {
    module = ModuleHolding(module);
    if (!module) {
      SetLastError(ERROR_INVALID_HANDLE);
      return CString();
    }
  }
  std::string name(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return CString();
    if (length < name.size()) return CString(name.data(), static_cast<int>(length));
    // Cut: the call filled the buffer.
    if (name.size() >= kLongestPath) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return CString();
    }
    name.resize(name.size() * 2);
  }
}
