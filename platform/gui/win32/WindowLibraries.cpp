/*
 * Loads comctl32.dll on demand, resolves the functions named in one macro list into a table, and
 * registers the common control classes through it.
 */
#include "platform/gui/win32/WindowLibraries.h"

#include "platform/classlib/LibraryLoader.h"

#include <windows.h>
#include <commctrl.h>

namespace keld::gui::win32 {

namespace {

#define KELD_COMCTL32_FUNCTIONS(X, table) X(table, InitCommonControlsEx)

struct CommonControlsTable {
  KELD_COMCTL32_FUNCTIONS(KELD_DECLARE_PROC, unused)
};
CommonControlsTable g_comctl32;

void FillCommonControls(ProcFinder& find) { KELD_COMCTL32_FUNCTIONS(KELD_FIND_PROC, g_comctl32) }

bool RegisterCommonControls() {
  static OnDemandLibrary library("comctl32.dll", FillCommonControls);
  // The table's pointer may be called only after a successful load.
  if (!library.Load()) return false;
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
  return g_comctl32.InitCommonControlsEx(&classes) != FALSE;
}

}  // namespace

bool LoadWindowLibraries() {
  // The static keeps the first outcome, so a failure is not retried.
  static const bool loaded = RegisterCommonControls();
  return loaded;
}

}  // namespace keld::gui::win32
