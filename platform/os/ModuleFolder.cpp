/*
 * Cuts a module's full file name after its last separator of either kind.
 */
#include "platform/os/ModuleFileName.h"

CString GetModuleFolderA(HMODULE module) {
  CString file = GetModuleFilePath(module);
  size_t cut = file.str().find_last_of("/\\");
  return cut == std::string::npos ? CString() : file.Left(static_cast<int>(cut) + 1);
}
