// Device contexts: a surface, an origin and clip on it, the selected objects and
// the drawing attributes; the cairo context is made on first drawing.
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/cairo/GdiHandles.h"

using namespace keld::gui;

namespace {

void ReleaseContext(HDC dc) {
  if (!dc->cr) return;
  if (dc->shared) cairo_restore(dc->cr);
  else cairo_destroy(dc->cr);
  dc->cr = nullptr;
}

void ResetContext(HDC dc) { ReleaseContext(dc); }

}  // namespace

namespace keld::gui {

// The drawing context is made when something is first drawn: many DCs (a blit's
// source, a paint that draws nothing) never need one.
cairo_t* MakeContext(HDC dc) {
  if (dc->shared) {
    dc->cr = dc->shared;
    cairo_save(dc->cr);
  } else {
    dc->cr = cairo_create(dc->surface);
  }
  // The clip falls on whole device pixels, so that a control's edge is never
  // half drawn; everything after it is in design units.
  CRect device = ToDevice(dc->clip, dc->scale);
  cairo_rectangle(dc->cr, device.left, device.top, device.Width(), device.Height());
  cairo_clip(dc->cr);
  if (dc->scale != 1.0) cairo_scale(dc->cr, dc->scale, dc->scale);
  cairo_translate(dc->cr, dc->originX, dc->originY);
  return dc->cr;
}

HFONT DCFont(HDC dc) { return dc->font ? dc->font : StockFont(DEFAULT_GUI_FONT); }

HDC CreateSurfaceDC(cairo_surface_t* surface, int originX, int originY, const CRect& clip, int dpi, double scale,
                    cairo_t* shared) {
  if (!surface) return nullptr;
  HDC dc = new HDC__;
  dc->shared = shared;
  dc->surface = cairo_surface_reference(surface);
  dc->originX = originX;
  dc->originY = originY;
  dc->clip = clip;
  dc->dpi = dpi;
  dc->scale = scale;
  ResetContext(dc);
  return dc;
}

HDC CreateMeasuringDC(int dpi) {
  HBITMAP bitmap = CreateBitmap24(1, 1);
  if (!bitmap) return nullptr;
  HDC dc = CreateSurfaceDC(bitmap->surface, 0, 0, CRect(0, 0, 1, 1), dpi);
  dc->defaultBitmap = bitmap;  // freed with the DC
  return dc;
}

}  // namespace keld::gui

HDC CreateCompatibleDC(HDC dc) {
  HBITMAP defaultBitmap = CreateBitmap24(1, 1);
  if (!defaultBitmap) return nullptr;
  HDC mem = new HDC__;
  mem->memory = true;
  mem->dpi = dc ? dc->dpi : kDesignDpi;
  mem->defaultBitmap = defaultBitmap;
  mem->bitmap = mem->defaultBitmap;
  mem->surface = cairo_surface_reference(mem->bitmap->surface);
  mem->clip = CRect(0, 0, 1, 1);
  ResetContext(mem);
  return mem;
}

BOOL DeleteDC(HDC dc) {
  if (!dc) return FALSE;
  ReleaseContext(dc);
  cairo_surface_flush(dc->surface);
  cairo_surface_destroy(dc->surface);
  if (dc->defaultBitmap) DeleteObject(dc->defaultBitmap);
  if (dc->temporary) {
    dc->temporary->m_hDC = nullptr;
    delete dc->temporary;
  }
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  auto* header = static_cast<GdiHeader*>(object);
  switch (header->kind) {
    case GdiKind::Font: {
      HFONT old = DCFont(dc);
      dc->font = static_cast<HFONT>(object);
      return old;
    }
    case GdiKind::Brush: {
      HBRUSH old = dc->brush ? dc->brush : StockBrush(WHITE_BRUSH);
      dc->brush = static_cast<HBRUSH>(object);
      return old;
    }
    case GdiKind::Bitmap: {
      if (!dc->memory) return nullptr;
      cairo_surface_t* pixels = BitmapSurface(static_cast<HBITMAP>(object));
      if (!pixels) return nullptr;
      HBITMAP old = dc->bitmap;
      cairo_surface_flush(dc->surface);
      cairo_surface_destroy(dc->surface);
      dc->bitmap = static_cast<HBITMAP>(object);
      dc->surface = cairo_surface_reference(pixels);
      // A bitmap drawn for a scaled screen is addressed in design units, as a
      // scaled window's frame is.
      dc->scale = dc->bitmap->density;
      dc->clip = CRect(0, 0, dc->bitmap->width, dc->bitmap->height);
      ResetContext(dc);
      return old;
    }
  }
  return nullptr;
}

HGDIOBJ GetCurrentObjectFont(HDC dc) { return dc ? DCFont(dc) : nullptr; }

int GetDeviceCaps(HDC dc, int index) {
  int dpi = dc ? dc->dpi : 96;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case BITSPIXEL: return 32;
    case HORZRES: return DesignScreenSize().cx;
    case VERTRES: return DesignScreenSize().cy;
    default: return 0;
  }
}

namespace {

// The Set* of one DC attribute: the value it replaces, or failed without a DC.
template <class T>
T ExchangeDCState(HDC dc, T HDC__::*field, T value, T failed) {
  if (!dc) return failed;
  T old = dc->*field;
  dc->*field = value;
  return old;
}

}  // namespace

int SetBkMode(HDC dc, int mode) { return ExchangeDCState(dc, &HDC__::bkMode, mode, 0); }
int GetBkMode(HDC dc) { return dc ? dc->bkMode : 0; }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return ExchangeDCState(dc, &HDC__::textColor, color, static_cast<COLORREF>(0xFFFFFFFF));
}
COLORREF GetTextColor(HDC dc) { return dc ? dc->textColor : 0; }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return ExchangeDCState(dc, &HDC__::bkColor, color, static_cast<COLORREF>(0xFFFFFFFF));
}

int SetStretchBltMode(HDC dc, int mode) { return ExchangeDCState(dc, &HDC__::stretchMode, mode, 0); }
int GetStretchBltMode(HDC dc) { return dc ? dc->stretchMode : 0; }

