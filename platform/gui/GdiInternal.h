// What the window code asks of the drawing code beyond GDI's own functions. The
// handles' insides are the drawing backend's (platform/gui/cairo/GdiHandles.h).
#ifndef KELD_GUI_GDIINTERNAL_H
#define KELD_GUI_GDIINTERNAL_H

#include "platform/gui/WinGdi.h"

#include <cstddef>
#include <vector>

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

// One set of a picture: a PNG drawn for a screen of dpi pixels per inch.
struct PngSet {
  const void* data;
  std::size_t size;
  UINT dpi;
};
// A bitmap of the sets of one picture, the first drawn for 96 dpi (which gives
// its size); the set shown is chosen when it is first drawn, by the screen's
// resolution then, so that loading it needs no display.
HBITMAP BitmapFromPngSets(std::vector<PngSet> sets);
// Of the sets, the one a screen of screenDpi shows best: the smallest drawn for
// at least that resolution, else the largest. A picture drawn for more pixels
// and shown smaller keeps its edges; one shown larger than drawn is
// interpolated, and its edges go soft.
const PngSet& SetForScreen(const std::vector<PngSet>& sets, UINT screenDpi);
// A device context on a bitmap of its own at a resolution, for measuring text.
HDC CreateMeasuringDC(int dpi);
// Fonts made and not yet deleted.
int LiveFontCount();

}  // namespace keld::gui

#endif
