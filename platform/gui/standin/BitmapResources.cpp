// Bitmaps from the resources linked into the library.
#include "platform/gui/GdiInternal.h"
#include "platform/gui/Resources.h"

#include <OstrelKeld/classlib/ModuleState.h>

#include <cstdint>

using namespace keld::gui;

namespace keld::gui {

const ResourceEntry* FindResourceEntry(HINSTANCE instance, UINT type, UINT id) {
  // Only the library's own module carries resources in this build.
  if (!instance || instance != AfxGetStaticModuleState()->m_hCurrentResourceHandle) return nullptr;
  const ResourceSection& section = ModuleResourceSection();
  for (std::size_t i = 0; i < section.count; ++i)
    if (section.entries[i].type == type && section.entries[i].id == id) return &section.entries[i];
  return nullptr;
}

}  // namespace keld::gui

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // Only numbered resources are linked in.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const ResourceEntry* entry =
      FindResourceEntry(instance, RT_BITMAP, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
  return entry ? BitmapFromPng(entry->data, entry->size) : nullptr;
}

