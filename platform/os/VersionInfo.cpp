#include "platform/os/VersionInfo.h"

#include "platform/os/LastError.h"

// The reader of the stamped note comes next; until then no file has version data.
DWORD GetFileVersionInfoSizeA(const char*, DWORD* handle) {
  if (handle) *handle = 0;
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return 0;
}

BOOL GetFileVersionInfoA(const char*, DWORD, DWORD, void*) {
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return FALSE;
}

BOOL VerQueryValueA(const void*, const char*, void**, UINT*) {
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return FALSE;
}
