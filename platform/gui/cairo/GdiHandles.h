// What the GDI handles are inside: cairo surfaces, scaled fonts and drawing state.
// Only the cairo drawing code and the backends that show its surfaces see this.
#ifndef KELD_GUI_CAIRO_GDIHANDLES_H
#define KELD_GUI_CAIRO_GDIHANDLES_H

#include "platform/gui/GdiInternal.h"
#include "platform/gui/Gdi.h"

#include "platform/gui/cairo/CairoCalls.h"

#include <string>
#include <unordered_map>
#include <vector>

// A string's glyphs from the pen position on the baseline, and its advance.
// Drawn once into a coverage mask, so that a repaint composites one image per
// string rather than one per glyph.
struct TextLayout {
  std::vector<cairo_glyph_t> glyphs;
  double width = 0;
  cairo_surface_t* mask = nullptr;  // A8, made on first drawing, in device pixels
  double maskScale = 1.0;           // the scale the mask was drawn at
  int maskX = 0;                    // the mask's corner from the pen on the baseline
  int maskY = 0;
  TextLayout() = default;
  TextLayout(TextLayout&& other) noexcept
      : glyphs(std::move(other.glyphs)),
        width(other.width),
        mask(other.mask),
        maskScale(other.maskScale),
        maskX(other.maskX),
        maskY(other.maskY) {
    other.mask = nullptr;
  }
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;
  ~TextLayout() {
    if (mask) cairo_surface_destroy(mask);
  }
};

struct HFONT__ {
  keld::gui::GdiHeader header{keld::gui::GdiKind::Font};
  // Dialogs draw the same few strings on every paint.
  std::unordered_map<std::string, TextLayout> layouts;
  LOGFONTA lf{};
  cairo_scaled_font_t* scaled = nullptr;
  int ascent = 0;
  int descent = 0;
  double underlinePos = 1;
  double underlineThickness = 1;
  CFont* temporary = nullptr;  // FromHandle's wrapper
};

struct HBITMAP__ {
  keld::gui::GdiHeader header{keld::gui::GdiKind::Bitmap};
  cairo_surface_t* surface = nullptr;  // CAIRO_FORMAT_RGB24; for a PNG, made when first drawn
  int width = 0;  // in design units
  int height = 0;
  double density = 1.0;  // pixels of the surface per design unit
  std::vector<keld::gui::PngSet> sets;  // the PNGs it is read from, kept by their owner
  CBitmap* temporary = nullptr;
};

struct HBRUSH__ {
  keld::gui::GdiHeader header{keld::gui::GdiKind::Brush};
  COLORREF color = 0;
  bool hollow = false;
};

struct HDC__ {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int originX = 0;
  int originY = 0;
  CRect clip;
  bool memory = false;
  HBITMAP bitmap = nullptr;
  HBITMAP defaultBitmap = nullptr;  // the 1x1 bitmap a memory DC starts with
  HFONT font = nullptr;
  HBRUSH brush = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  int dpi = 96;
  double scale = 1.0;  // device pixels per design unit
  CDC* temporary = nullptr;
  cairo_t* shared = nullptr;  // the paint cycle's context, saved and restored
};

namespace keld::gui {

// Writes a surface to a PNG file.
// The surface as PNG file bytes.
bool SurfacePngBytes(cairo_surface_t* surface, std::string& png);

// A device context drawing onto a surface at an offset (a window's place in its
// top-level frame), clipped to a rectangle of the surface.
// Origin and clip are in design units; scale is the surface's device pixels per
// design unit (a window's frame on a scaled display), 1 for a bitmap.
HDC CreateSurfaceDC(cairo_surface_t* surface, int originX, int originY, const CRect& clip, int dpi,
                    double scale = 1.0, cairo_t* shared = nullptr);
// A bitmap's pixels, read from its PNG on first use; null when they cannot be.
cairo_surface_t* BitmapSurface(HBITMAP bitmap);

// A DC's drawing context, made on first use.
cairo_t* MakeContext(HDC dc);
inline cairo_t* Cr(HDC dc) { return dc->cr ? dc->cr : MakeContext(dc); }
// The font a DC draws with: the selected one, else the dialog font.
HFONT DCFont(HDC dc);
HFONT StockFont(int which);
HBRUSH StockBrush(int which);
void DestroyFont(HFONT font);

inline void SetSourceColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace keld::gui

#endif
