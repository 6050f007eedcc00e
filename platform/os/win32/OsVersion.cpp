#include "platform/os/OsVersion.h"

#include "platform/os/LastError.h"

#include <atomic>

namespace {

std::atomic<const OSVERSIONINFOA*> g_override{nullptr};

}  // namespace

void SetVersionExForTesting(const OSVERSIONINFOA* info) { g_override = info; }

// Our callers' name stands for this function; from here on it is the system's.
#undef GetVersionExA

BOOL KeldGetVersionExA(LPOSVERSIONINFOA info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (const OSVERSIONINFOA* fixed = g_override.load()) {
    if (fixed->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {  // a test asking for failure
      SetLastError(ERROR_INVALID_FUNCTION);
      return FALSE;
    }
    *info = *fixed;
    return TRUE;
  }
  return GetVersionExA(info);
}
