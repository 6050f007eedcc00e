// What the window code asks of the drawing code beyond GDI's own functions. The
// handles' insides are the drawing backend's (platform/gui/cairo/GdiHandles.h).
#ifndef KELD_GUI_GDIINTERNAL_H
#define KELD_GUI_GDIINTERNAL_H

#include "platform/gui/WinGdi.h"

#include <cstddef>

class CDC;
class CFont;
class CBitmap;

namespace keld::gui {

enum class GdiKind { Font = 1, Bitmap, Brush };

struct GdiHeader {
  GdiKind kind;
  bool stock = false;
};

// A 24-bit bitmap of a PNG held in memory (a resource: it must outlive the
// bitmap); null when it is not one. The pixels are read when first drawn, so
// that a host that never shows its bitmaps never loads the drawing library.
HBITMAP BitmapFromPng(const void* data, std::size_t size);
// A device context on a bitmap of its own at a resolution, for measuring text.
HDC CreateMeasuringDC(int dpi);
// Fonts made and not yet deleted.
int LiveFontCount();

}  // namespace keld::gui

#endif
