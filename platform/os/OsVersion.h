// GetVersionExA. This system describes itself as an NT 6-class Windows (6.2, as
// the API reports to programs without a compatibility manifest), so callers take
// the paths written for current Windows, such as shared-access creation.
#ifndef KELD_OS_OSVERSION_H
#define KELD_OS_OSVERSION_H

#include <OstrelKeld/classlib/WinTypes.h>

#ifdef _WIN32
// The system's answer, unless a test has fixed one.
extern "C" BOOL KeldGetVersionExA(LPOSVERSIONINFOA info);
#define GetVersionExA KeldGetVersionExA
#else
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
static_assert(sizeof(OSVERSIONINFOA) == 148, "the API's structure size");

// FALSE with ERROR_INSUFFICIENT_BUFFER when the size field is not set to the
// structure's size. szCSDVersion carries the kernel's release.
extern "C" BOOL GetVersionExA(LPOSVERSIONINFOA info);
#endif

// Tests describe another system with this; null restores this one's.
void SetVersionExForTesting(const OSVERSIONINFOA* info);

#endif
