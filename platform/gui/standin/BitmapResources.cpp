// Bitmaps from the resources linked into the library.
#include "platform/gui/GdiInternal.h"
#include "platform/gui/Resources.h"
#include "platform/gui/standin/DisplayScale.h"

#include <OstrelKeld/classlib/ModuleState.h>

#include <cstdint>

using namespace keld::gui;

namespace keld::gui {

// A bitmap resource holds one set for each resolution it is drawn for; the
// 96-dpi set is the resource as Windows would know it.
const ResourceEntry* FindResourceEntry(HINSTANCE instance, UINT type, UINT id) {
  // Only the library's own module carries resources in this build.
  if (!instance || instance != AfxGetStaticModuleState()->m_hCurrentResourceHandle) return nullptr;
  const ResourceSection& section = ModuleResourceSection();
  for (std::size_t i = 0; i < section.count; ++i) {
    const ResourceEntry& e = section.entries[i];
    if (e.type == type && e.id == id && e.dpi == static_cast<UINT>(kDesignDpi)) return &e;
  }
  return nullptr;
}

}  // namespace keld::gui

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // Only numbered resources are linked in.
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
  const ResourceEntry* design = FindResourceEntry(instance, RT_BITMAP, id);
  if (!design) return nullptr;
  std::vector<PngSet> sets{{design->data, design->size, design->dpi}};
  const ResourceSection& section = ModuleResourceSection();
  for (std::size_t i = 0; i < section.count; ++i) {
    const ResourceEntry& e = section.entries[i];
    if (e.type == RT_BITMAP && e.id == id && &e != design) sets.push_back({e.data, e.size, e.dpi});
  }
  return BitmapFromPngSets(std::move(sets));
}
