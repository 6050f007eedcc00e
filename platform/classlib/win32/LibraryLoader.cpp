// Libraries loaded on demand through LoadLibrary. Only the system's folder is
// searched, so a DLL planted beside the program or in the current folder is never
// taken for a system one. Each stays loaded for the rest of the process.
#include "platform/classlib/LibraryLoader.h"

#include <windows.h>

namespace keld {

namespace {
std::string LoaderError() {
  const DWORD code = GetLastError();
  char text[256] = {};
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                      sizeof text, nullptr))
    return "error " + std::to_string(code);
  std::string message(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}
}  // namespace

LoadedLibrary* LoadLibraryByName(const char* soname, std::string& error) {
  HMODULE module = LoadLibraryExA(soname, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) error = LoaderError();
  return reinterpret_cast<LoadedLibrary*>(module);
}

void* GetLibraryProc(LoadedLibrary* library, const char* name, std::string& error) {
  if (!library || !name) {
    error = "no library";
    return nullptr;
  }
  FARPROC proc = GetProcAddress(reinterpret_cast<HMODULE>(library), name);
  if (!proc) error = LoaderError();
  return reinterpret_cast<void*>(proc);
}

void FreeLoadedLibrary(LoadedLibrary* library) {
  if (library) FreeLibrary(reinterpret_cast<HMODULE>(library));
}

}  // namespace keld
