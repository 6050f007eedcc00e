#include "platform/os/OsVersion.h"

#include "platform/os/LastError.h"

#include <sys/utsname.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<const OSVERSIONINFOA*> g_override{nullptr};

}  // namespace

void SetVersionExForTesting(const OSVERSIONINFOA* info) { g_override = info; }

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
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
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 2;
  info->dwBuildNumber = 9200;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  utsname name{};
  if (uname(&name) == 0)
    std::strncpy(info->szCSDVersion, name.release, sizeof info->szCSDVersion - 1);
  return TRUE;
}
