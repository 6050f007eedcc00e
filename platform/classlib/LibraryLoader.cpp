// What loading on demand is on every system: the failure handler, the table
// filler and the once-per-process load. The loader calls are each system's.
#include "platform/classlib/LibraryLoader.h"

namespace keld {

namespace {
std::atomic<LibraryLoadFailureHandler> g_failureHandler{nullptr};
}  // namespace

LibraryLoadFailureHandler SetLibraryLoadFailureHandler(LibraryLoadFailureHandler handler) {
  return g_failureHandler.exchange(handler);
}

void ReportLibraryLoadFailure(const char* library, const char* reason) {
  if (LibraryLoadFailureHandler handler = g_failureHandler.load()) handler(library, reason);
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
    if (!m_usable.load()) ReportLibraryLoadFailure(m_soname, error.c_str());
  });
  return m_usable.load();
}

}  // namespace keld
