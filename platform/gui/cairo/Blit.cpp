// Fills and blits: rectangles, scaled copies and colour-keyed copies of bitmaps,
// and reading a pixel back.
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/cairo/GdiHandles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace keld::gui;

// Draws through a DC's cairo context and reads pixels directly from its image surface. BitBlt is
// an unscaled StretchBlt; StretchBlt and TransparentBlt both end in PaintScaled, the first
// replacing what is there, the second blending a masked copy over it. The context already applies
// the DC's origin and scale, but code that goes to the surface itself must add the origin, and
// flush before reading.
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!dc || !rect || !brush) return FALSE;
  // A hollow brush paints nothing, yet the call succeeds.
  if (brush->hollow) return TRUE;
  cairo_t* cr = Cr(dc);
  SetSourceColor(cr, brush->color);
  cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  cairo_fill(cr);
  return TRUE;
}

namespace {

bool Whole(double v) { return v == std::floor(v); }

// Paints source, whose pixel (sourceX, sourceY) lands on (x, y) of dest, scaled
// from srcWidth by srcHeight of its pixels to width by height of dest's units and
// clipped to that rectangle; the HALFTONE stretch mode smooths a scaled picture.
void PaintScaled(HDC dest, int x, int y, int width, int height, cairo_surface_t* source, double sourceX,
                 double sourceY, double srcWidth, double srcHeight, bool replace, bool dense) {
  cairo_t* cr = Cr(dest);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, width / srcWidth, height / srcHeight);
  cairo_translate(cr, -sourceX, -sourceY);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  // Source pixels that fall one to one on whole device pixels are copied as
  // they are (a picture drawn for the screen's resolution); a picture shown
  // larger or smaller on a scaled display is smoothed like a HALFTONE stretch.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  bool exact = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && Whole(m.x0) && Whole(m.y0);
  bool smooth = !exact && (dest->stretchMode == HALFTONE || dest->scale != 1.0 || dense);
  cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  if (replace) {
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  }
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

// The source's coordinates are in its design units; a bitmap drawn for a scaled
// screen has more pixels per unit (its DC's scale).
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
  if (!dest || !src || rop != SRCCOPY || srcWidth == 0 || srcHeight == 0) return FALSE;
  cairo_surface_flush(src->surface);
  const double d = src->scale;
  PaintScaled(dest, x, y, width, height, src->surface, (srcX + src->originX) * d, (srcY + src->originY) * d,
              srcWidth * d, srcHeight * d, true, d != 1.0);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                    int srcWidth, int srcHeight, UINT transparentColor) {
  if (!dest || !src || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  // The key colour becomes fully transparent in a copy of the source area, in
  // the source's own pixels.
  cairo_surface_flush(src->surface);
  const double d = src->scale;
  const int left = static_cast<int>(std::lround((srcX + src->originX) * d));
  const int top = static_cast<int>(std::lround((srcY + src->originY) * d));
  const int pw = std::max(1, static_cast<int>(std::lround(srcWidth * d)));
  const int ph = std::max(1, static_cast<int>(std::lround(srcHeight * d)));
  cairo_surface_t* masked = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  const unsigned char* sdata = cairo_image_surface_get_data(src->surface);
  int sstride = cairo_image_surface_get_stride(src->surface);
  int sw = cairo_image_surface_get_width(src->surface), sh = cairo_image_surface_get_height(src->surface);
  unsigned char* ddata = cairo_image_surface_get_data(masked);
  int dstride = cairo_image_surface_get_stride(masked);
  std::uint32_t key = (GetRValue(transparentColor) << 16) | (GetGValue(transparentColor) << 8) | GetBValue(transparentColor);
  for (int row = 0; row < ph; ++row) {
    int sy = top + row;
    auto* out = reinterpret_cast<std::uint32_t*>(ddata + row * dstride);
    for (int col = 0; col < pw; ++col) {
      int sx = left + col;
      std::uint32_t px = 0;
      if (sx >= 0 && sy >= 0 && sx < sw && sy < sh) px = reinterpret_cast<const std::uint32_t*>(sdata + sy * sstride)[sx] & 0xFFFFFF;
      out[col] = px == key ? 0 : (0xFF000000u | px);
    }
  }
  cairo_surface_mark_dirty(masked);
  PaintScaled(dest, x, y, width, height, masked, 0, 0, srcWidth * d, srcHeight * d, false, d != 1.0);
  cairo_surface_destroy(masked);
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!dc) return 0xFFFFFFFF;
  cairo_surface_flush(dc->surface);
  // The origin is added before scaling, as in MakeContext, so this finds the pixel that drawing at
  // (x, y) touched.
  int px = ToDevice(x + dc->originX, dc->scale), py = ToDevice(y + dc->originY, dc->scale);
  if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(dc->surface) ||
      py >= cairo_image_surface_get_height(dc->surface))
    return 0xFFFFFFFF;
  std::uint32_t v = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(dc->surface) +
                                                           py * cairo_image_surface_get_stride(dc->surface))[px];
  // The top byte of a real colour is 0, so it cannot be confused with the failure value
  // 0xFFFFFFFF.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
