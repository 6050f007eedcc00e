// Libraries loaded on demand through the dynamic loader. Each stays loaded for
// the rest of the process: the handles and objects it made outlive any caller.
#include "platform/classlib/LibraryLoader.h"

#include <dlfcn.h>

namespace keld {

namespace {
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

}  // namespace keld
