#include "platform/os/FileApi.h"

BOOL KeldPathFileExistsA(const char* path) {
  if (!path) return FALSE;
  // A drive without its medium fails quietly instead of asking for a disk.
  DWORD previous = 0;
  const BOOL quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous);
  const DWORD attributes = GetFileAttributesA(path);
  if (quiet) SetThreadErrorMode(previous, nullptr);
  return attributes != INVALID_FILE_ATTRIBUTES;
}
