// Resources linked into a module, found by type and numeric ID as the Windows
// resource functions find them. A module's build provides its resource section.
#ifndef KELD_GUI_RESOURCES_H
#define KELD_GUI_RESOURCES_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <cstddef>

// The resource types.
// On Windows the SDK declares these (WinTypes.h includes <windows.h>).
#ifndef _WIN32
#  define RT_BITMAP 2
#  define RT_DIALOG 5
#endif

namespace keld::gui {

struct ResourceEntry {
  UINT type;
  UINT id;
  const void* data;  // RT_BITMAP: PNG bytes; RT_DIALOG: a DialogTemplate
  std::size_t size;
  UINT dpi;  // the screen resolution a bitmap is drawn for; 96 for a dialog
};

struct ResourceSection {
  const ResourceEntry* entries;
  std::size_t count;
};

// The resource section of the module this code is linked into (its resource
// handle is AfxGetStaticModuleState()'s).
const ResourceSection& ModuleResourceSection();

// The resource of the module named by instance (of a bitmap, its 96-dpi set);
// null when there is none.
const ResourceEntry* FindResourceEntry(HINSTANCE instance, UINT type, UINT id);

}  // namespace keld::gui

#endif
