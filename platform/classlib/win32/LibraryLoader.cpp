// Libraries loaded on demand through LoadLibrary. Only the system's folder is
// searched, so a DLL planted beside the program or in the current folder is never
// taken for a system one. Each stays loaded for the rest of the process.
//
// The DLLs imported for loading at their first call (user32, the shell, ...) are
// taken from the system's folder the same way, through the delay-load helper's
// hooks; one that cannot be loaded, or lacks the function called, ends the
// process with a message naming both, where the helper alone would crash it with
// an exception no one handles.
#include "platform/classlib/LibraryLoader.h"

#include <windows.h>
#include <delayimp.h>

#include <cstdio>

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

[[noreturn]] void EndForMissingImport(const DelayLoadInfo& info, const std::string& reason) {
  std::string what = info.szDll;
  if (info.dlp.fImportByName) what += std::string(" (function ") + info.dlp.szProcName + ")";
  else what += " (function #" + std::to_string(info.dlp.dwOrdinal) + ")";
  ReportLibraryLoadFailure(what.c_str(), reason.c_str());
  const std::string message = "OstrelKeld cannot use " + what + ": " + reason;
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  OutputDebugStringA(message.c_str());
  // The system's own box for a program that cannot go on, shown also to a
  // program without a console, and the end of the process.
  FatalAppExitA(0, message.c_str());
  ExitProcess(ERROR_MOD_NOT_FOUND);
}

FARPROC WINAPI LoadFromSystemFolder(unsigned notify, PDelayLoadInfo info) {
  if (notify != dliNotePreLoadLibrary) return nullptr;
  HMODULE module = LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Never the helper's own search, which looks beside the program first.
  if (!module) EndForMissingImport(*info, LoaderError());
  return reinterpret_cast<FARPROC>(module);
}

FARPROC WINAPI EndForFailedImport(unsigned, PDelayLoadInfo info) {
  SetLastError(info->dwLastError);
  EndForMissingImport(*info, LoaderError());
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

// The delay-load helper's hooks, by the names it looks for.
PfnDliHook __pfnDliNotifyHook2 = keld::LoadFromSystemFolder;
PfnDliHook __pfnDliFailureHook2 = keld::EndForFailedImport;
