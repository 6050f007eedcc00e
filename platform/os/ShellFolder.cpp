/*
 * Wraps the buffer-filling shell call so that callers get a string value.
 */
#include "platform/os/ShellFolder.h"

CString ShellFolderBase(int csidl) {
  char buffer[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, buffer, csidl | CSIDL_FLAG_CREATE, TRUE)) return CString();
  return CString(buffer);
}
