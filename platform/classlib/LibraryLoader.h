// Libraries loaded by name when a feature first needs them, as LoadLibrary,
// GetProcAddress and FreeLibrary do: a host that never uses the feature never
// loads them, and runs where they are not installed.
#ifndef KELD_CLASSLIB_LIBRARYLOADER_H
#define KELD_CLASSLIB_LIBRARYLOADER_H

#include <atomic>
#include <mutex>
#include <string>

namespace keld {

struct LoadedLibrary;

// Null when the library cannot be loaded; error then holds the loader's reason.
LoadedLibrary* LoadLibraryByName(const char* soname, std::string& error);
// Null when the library has no such function; error then holds the reason.
void* GetLibraryProc(LoadedLibrary* library, const char* name, std::string& error);
void FreeLoadedLibrary(LoadedLibrary* library);

// Told of each library that could not be used: its name and the loader's reason.
// The platform cannot trace; the layer that can installs this. Returns the one
// it replaces.
using LibraryLoadFailureHandler = void (*)(const char* library, const char* reason);
LibraryLoadFailureHandler SetLibraryLoadFailureHandler(LibraryLoadFailureHandler handler);
// Tells the installed handler, if any.
void ReportLibraryLoadFailure(const char* library, const char* reason);

// A library's table is one X-macro list, X(table, name) for each function, so
// that the table's slots and their lookup come from the same list:
//   struct Table { LIST(KELD_DECLARE_PROC, unused) };  // typed like the header's
//   void Fill(keld::ProcFinder& find) { LIST(KELD_FIND_PROC, g_table) }
#define KELD_DECLARE_PROC(table, name) decltype(&::name) name = nullptr;
#define KELD_FIND_PROC(table, name) find(table.name, #name);

// Fills a table of one library's functions by their names; the first name that
// is missing is kept as the error.
class ProcFinder {
public:
  explicit ProcFinder(LoadedLibrary* library) : m_library(library) {}
  template <class Fn>
  void operator()(Fn& slot, const char* name) {
    slot = reinterpret_cast<Fn>(Find(name));
  }
  const std::string& Error() const { return m_error; }

private:
  void* Find(const char* name);
  LoadedLibrary* m_library;
  std::string m_error;
};

// A library loaded on first use, its table filled by fill. Tried once per
// process: a library that cannot be loaded, or lacks a function, is reported
// once and then stays unusable (its table is never called).
class OnDemandLibrary {
public:
  OnDemandLibrary(const char* soname, void (*fill)(ProcFinder&)) : m_soname(soname), m_fill(fill) {}
  // True when every function of the table was found.
  bool Load();
  const char* Soname() const { return m_soname; }

private:
  const char* m_soname;
  void (*m_fill)(ProcFinder&);
  std::once_flag m_once;
  std::atomic<bool> m_usable{false};
};

}  // namespace keld

#endif
