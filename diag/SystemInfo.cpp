/*
 * Questions about the user, machine and session are passed to the platform layer and its answers
 * converted for the caller; a name that cannot be read comes back as an empty string.
 */
#include <OstrelKeld/KeldModule.h>

#include "files/SharedAccess.h"
#include "platform/os/SystemInfo.h"

#include <cstring>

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
  // Only the last digit is kept, so a code of 12 would give "2" and a single-digit code is
  // unchanged.
  result = code.Right(1);
}
