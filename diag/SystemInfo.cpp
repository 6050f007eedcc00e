/*
 * Reports the Windows version code, user, computer and session kind from platform calls, turning a
 * failed version or name lookup into 0 or an empty string.
 */
#include <OstrelKeld/KeldModule.h>

#include "diag/OsVersionCode.h"
#include "platform/os/OsVersion.h"
#include "platform/os/SystemInfo.h"

#include <cstring>

int GetOSVersionCode() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT) return 0;
  if (info.dwMajorVersion >= 6) return 9;
  // Minor versions 0, 1 and 2 give 6, 7 and 8: 5.1 becomes 6 + 1 = 7.
  if (info.dwMajorVersion == 5 && info.dwMinorVersion <= 2) return 6 + static_cast<int>(info.dwMinorVersion);
  return 0;
}

CString CKeldModule::GetUserNameA() {
  char buffer[255];
  std::memset(buffer, 0, sizeof buffer);
  DWORD size = sizeof buffer;
  // A failed call leaves the buffer cleared.
  if (!::GetUserNameA(buffer, &size)) std::memset(buffer, 0, sizeof buffer);
  return CString(buffer);
}

CString CKeldModule::GetComputerNameA() {
  char buffer[255] = {};
  DWORD size = sizeof buffer;
  if (!::GetComputerNameA(buffer, &size)) return CString();
  return CString(buffer);
}

bool CKeldModule::IsClientOnTerminalServices() {
  const bool remote = IsRemoteSession() != FALSE;
  CString entry;
  entry.Format("IsClientOnTerminalServices returned %d \n", remote ? 1 : 0);
  SpecialDebugLogToFile(entry);
  return remote;
}

void CKeldModule::GetOSType(CString& result) {
  CString code;
  code.Format("%d", GetOSVersionCode());
  // Keeps one digit, which is the whole code only while codes stay below 10; 10 would read as "0",
  // an unknown system.
  result = code.Right(1);
}
