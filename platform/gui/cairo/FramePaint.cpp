// The paint cycle: a top-level window's tree drawn into its frame, parents under
// children, then shown by the backend.
#include "platform/gui/cairo/FramePaint.h"

#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/cairo/GdiHandles.h"

#include <algorithm>
#include <cmath>

using namespace keld::gui;

namespace {

// Draws a window tree into one off-screen frame and hands the frame to the backend. PaintTopLevel
// sizes the frame, opens one cairo context and starts the recursion here; each window is erased
// and painted, then its children within its clip, and the focus rectangle goes on last. The DC
// borrows the shared context, and DeleteDC restores it before any child is painted, so clips and
// scales do not pile up. Message handlers may destroy windows, hence the repeated g_live lookups.
void PaintWindow(HWND hwnd, HWND top, const CRect& parentClip, cairo_t* cr) {
  if (!(hwnd->style & WS_VISIBLE) || !g_live.count(hwnd)) return;
  CPoint origin = FrameOrigin(hwnd);
  CRect clip(origin.x, origin.y, origin.x + hwnd->rect.Width() - 2 * BorderOf(hwnd),
             origin.y + hwnd->rect.Height() - 2 * BorderOf(hwnd));
  clip.left = std::max(clip.left, parentClip.left);
  clip.top = std::max(clip.top, parentClip.top);
  clip.right = std::min(clip.right, parentClip.right);
  clip.bottom = std::min(clip.bottom, parentClip.bottom);
  if (clip.IsRectEmpty()) return;
  if (BorderOf(hwnd)) {
    cairo_t* cr = cairo_create(FrameOf(top));
    cairo_scale(cr, top->scale, top->scale);
    // The origin is inside the border, so step out one unit. With o.x 10 and width 100 the line
    // runs from 10.5 to 109.5 and covers 10 to 110.
    CPoint o(origin.x - 1, origin.y - 1);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, o.x + 0.5, o.y + 0.5, hwnd->rect.Width() - 1, hwnd->rect.Height() - 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
  }
  HDC dc = CreateSurfaceDC(FrameOf(top), origin.x, origin.y, clip, kDesignDpi, top->scale, cr);
  hwnd->paintDC = dc;
  SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (g_live.count(hwnd)) SendMessageA(hwnd, WM_PAINT, 0, 0);
  if (g_live.count(hwnd)) hwnd->paintDC = nullptr;
  DeleteDC(dc);
  if (!g_live.count(hwnd)) return;
  std::vector<HWND> children = hwnd->children;
  // Painted from last to first, so the first child ends up on top of its siblings.
  for (auto it = children.rbegin(); it != children.rend(); ++it) PaintWindow(*it, top, clip, cr);
}

}  // namespace

namespace keld::gui {

void EnsureFrame(HWND top) {
  // Without cairo there is nothing to draw into: the window stays unpainted.
  if (!CairoLoaded()) return;
  int w = std::max(1, ToDevice(static_cast<int>(top->rect.Width()), top->scale));
  int h = std::max(1, ToDevice(static_cast<int>(top->rect.Height()), top->scale));
  // A frame of unchanged pixel size is kept along with its picture.
  if (FrameOf(top) && cairo_image_surface_get_width(FrameOf(top)) == w && cairo_image_surface_get_height(FrameOf(top)) == h)
    return;
  ReleaseFrame(top);
  top->frame = SurfaceOf(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
}

void ReleaseFrame(HWND top) {
  if (top->frame) cairo_surface_destroy(FrameOf(top));
  top->frame = nullptr;
}

void PaintTopLevel(HWND top) {
  if (!top || !g_live.count(top)) return;
  // Cleared before painting, so that a request a handler makes meanwhile is not lost.
  top->needsPaint = false;
  if (!(top->style & WS_VISIBLE)) return;
  EnsureFrame(top);
  if (!FrameOf(top)) return;
  cairo_t* cr = cairo_create(FrameOf(top));
  PaintWindow(top, top, CRect(0, 0, top->rect.Width(), top->rect.Height()), cr);
  if (g_live.count(top)) PaintFocusRect(top, cr);
  cairo_destroy(cr);
  if (g_live.count(top)) {
    cairo_surface_flush(FrameOf(top));
    CurrentBackend().Present(top->native, top->frame);
  }
}

void PaintFocusRect(HWND top, cairo_t* cr) {
  CRect r = FocusRectOf(top);
  if (r.IsRectEmpty()) return;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // On whole device pixels, a one-pixel line on its centre, so that it is crisp.
  double s = top->scale;
  // At scale 1.5, edges 10 and 50 become 15.5 and 74.5, so a one-pixel line fills columns 15 to
  // 74.
  double x0 = std::round(r.left * s) + 0.5, y0 = std::round(r.top * s) + 0.5;
  double x1 = std::round(r.right * s) - 0.5, y1 = std::round(r.bottom * s) - 0.5;
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_set_line_width(cr, std::max(1.0, std::floor(s)));
  double dash = 2 * std::max(1.0, std::floor(s));
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Keeps the path, so the dark dashes fall on the solid white line and leave white gaps.
  cairo_stroke_preserve(cr);
  cairo_set_dash(cr, &dash, 1, 0);
  cairo_set_source_rgb(cr, 32 / 255.0, 32 / 255.0, 32 / 255.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace keld::gui

HDC GetDC(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  HWND top = TopLevelOf(hwnd);
  // If no frame could be made, CreateSurfaceDC gets a null surface and the result is null.
  EnsureFrame(top);
  CPoint o = FrameOrigin(hwnd);
  CRect clip(o.x, o.y, o.x + hwnd->rect.Width(), o.y + hwnd->rect.Height());
  return CreateSurfaceDC(FrameOf(top), o.x, o.y, clip, kDesignDpi, top->scale);
}

