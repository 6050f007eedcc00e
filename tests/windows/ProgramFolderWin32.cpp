/*
 * Cuts the running program's path to its folder.
 */
#include "ProgramFolder.h"

#include <windows.h>

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  // The + 1 keeps the separator; with none found, npos + 1 wraps to 0, giving "".
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}
