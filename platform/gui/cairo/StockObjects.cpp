// Stock and system brushes and fonts, and the functions common to every GDI object.
#include "platform/gui/cairo/GdiHandles.h"

#include <cstring>
#include <map>

using namespace keld::gui;

namespace keld::gui {

// The three brushes are statics marked as stock, which makes DeleteObject leave them alone. Black
// needs no colour set, as a brush starts with colour 0.
HBRUSH StockBrush(int which) {
  static HBRUSH__ white, black, hollow;
  static bool init = false;
  if (!init) {
    for (HBRUSH__* b : {&white, &black, &hollow}) b->header.stock = true;
    white.color = RGB(255, 255, 255);
    hollow.hollow = true;
    init = true;
  }
  switch (which) {
    case WHITE_BRUSH: return &white;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &hollow;
    default: return nullptr;
  }
}

}  // namespace keld::gui

// One brush for each index, made on first request and shared afterwards. It keeps the colour
// GetSysColor gave at that time.
HBRUSH GetSysColorBrush(int index) {
  static auto& brushes = *new std::map<int, HBRUSH>;
  HBRUSH& b = brushes[index];
  if (!b) {
    b = CreateSolidBrush(GetSysColor(index));
    // Marked as stock so that a caller's DeleteObject does not free a brush the map still holds.
    b->header.stock = true;
  }
  return b;
}

HGDIOBJ GetStockObject(int object) {
  switch (object) {
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
    // SYSTEM_FONT shares the font of DEFAULT_GUI_FONT, while ANSI_VAR_FONT has its own. Values
    // that name neither a font nor a known brush end as null in StockBrush.
    case SYSTEM_FONT: return StockFont(object == SYSTEM_FONT ? DEFAULT_GUI_FONT : object);
    default: return StockBrush(object);
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  // Works because the header is the first member of the font, bitmap and brush structs; a new kind
  // of object must keep it there.
  auto* header = static_cast<GdiHeader*>(object);
  // Reports success without freeing, so callers can delete stock objects like their own.
  if (header->stock) return TRUE;
  switch (header->kind) {
    case GdiKind::Font: {
      DestroyFont(static_cast<HFONT>(object));
      return TRUE;
    }
    case GdiKind::Bitmap: {
      HBITMAP b = static_cast<HBITMAP>(object);
      // A PNG never drawn has no pixels, and perhaps no cairo loaded to free them.
      if (b->surface) cairo_surface_destroy(b->surface);
      if (b->temporary) {
        // The wrapper is detached first, so it no longer refers to the bitmap when it is deleted.
        b->temporary->m_hObject = nullptr;
        delete b->temporary;
      }
      delete b;
      return TRUE;
    }
    case GdiKind::Brush: delete static_cast<HBRUSH>(object); return TRUE;
  }
  return FALSE;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
  if (!object || !buffer) return 0;
  auto* header = static_cast<GdiHeader*>(object);
  // A buffer too small for the whole structure gets nothing, and the result is 0.
  if (header->kind == GdiKind::Font && size >= static_cast<int>(sizeof(LOGFONTA))) {
    std::memcpy(buffer, &static_cast<HFONT>(object)->lf, sizeof(LOGFONTA));
    return sizeof(LOGFONTA);
  }
  if (header->kind == GdiKind::Bitmap && size >= static_cast<int>(sizeof(BITMAP))) {
    HBITMAP bitmap = static_cast<HBITMAP>(object);
    BITMAP bm{};
    bm.bmWidth = bitmap->width;
    bm.bmHeight = bitmap->height;
    bm.bmWidthBytes = bm.bmWidth * 3;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 24;
    std::memcpy(buffer, &bm, sizeof(bm));
    return sizeof(BITMAP);
  }
  return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  HBRUSH b = new HBRUSH__;
  b->color = color;
  return b;
}

