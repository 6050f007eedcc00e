// Libraries loaded on demand through the dynamic loader. Each stays loaded for
// the rest of the process: the handles and objects it made outlive any caller.
#include "platform/classlib/LibraryLoader.h"

#include <dlfcn.h>

namespace keld {

namespace {
std::atomic<LibraryLoadFailureHandler> g_failureHandler{nullptr};

std::string LoaderError(const char* fallback) {
  const char* text = dlerror();
  return text ? text : fallback;
}
}  // namespace

LoadedLibrary* LoadLibraryByName(const char* soname, std::string& error) {
  // Local: its names must not answer for another library's, nor the host's.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) error = LoaderError("cannot be loaded");
  return static_cast<LoadedLibrary*>(handle);
}

void* GetLibraryProc(LoadedLibrary* library, const char* name, std::string& error) {
  if (!library || !name) {
    error = "no library";
    return nullptr;
  }
  dlerror();
  void* proc = dlsym(library, name);
  if (!proc) error = LoaderError("undefined symbol");
  return proc;
}

void FreeLoadedLibrary(LoadedLibrary* library) {
  if (library) dlclose(library);
}

LibraryLoadFailureHandler SetLibraryLoadFailureHandler(LibraryLoadFailureHandler handler) {
  return g_failureHandler.exchange(handler);
}

void* ProcFinder::Find(const char* name) {
  std::string error;
  void* proc = GetLibraryProc(m_library, name, error);
  if (!proc && m_error.empty()) m_error = error;
  return proc;
}

bool OnDemandLibrary::Load() {
  std::call_once(m_once, [this] {
    std::string error;
    LoadedLibrary* library = LoadLibraryByName(m_soname, error);
    if (library) {
      ProcFinder finder(library);
      m_fill(finder);
      error = finder.Error();
      // A library too old for the table is not used at all.
      if (error.empty()) m_usable.store(true);
    }
    if (!m_usable.load()) {
      if (LibraryLoadFailureHandler handler = g_failureHandler.load()) handler(m_soname, error.c_str());
    }
  });
  return m_usable.load();
}

}  // namespace keld
