/*
 * Reports a fixed Windows version, with the kernel release as service-pack text, unless
 * AnswerVersionBeforeTheSystem answers first.
 */
#include "platform/os/OsVersionOverride.h"

#include <sys/utsname.h>

#include <cstring>

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  BOOL result = FALSE;
  if (AnswerVersionBeforeTheSystem(info, &result)) return result;
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 2;
  info->dwBuildNumber = 9200;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // Zeroed first, so a release cut by strncpy still ends in a null.
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  utsname name{};
  if (uname(&name) == 0)
    std::strncpy(info->szCSDVersion, name.release, sizeof info->szCSDVersion - 1);
  return TRUE;
}
