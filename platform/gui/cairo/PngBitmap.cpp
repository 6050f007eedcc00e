// Bitmaps: 24-bit cairo image surfaces, read from and written to PNG.
#include "platform/gui/cairo/GdiHandles.h"

#include <algorithm>
#include <cstring>

namespace keld::gui {

HBITMAP BitmapFromPng(const void* data, std::size_t size) {
  if (!CairoLoaded()) return nullptr;
  struct Reader {
    const unsigned char* p;
    std::size_t left;
  } reader{static_cast<const unsigned char*>(data), size};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (length > r->left) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->p, length);
        r->p += length;
        r->left -= length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  HBITMAP bitmap = CreateBitmap24(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(bitmap->surface);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return bitmap;
}

bool WriteSurfacePng(cairo_surface_t* surface, const char* path) {
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* BitmapSurface(HBITMAP bitmap) { return bitmap ? bitmap->surface : nullptr; }

}  // namespace keld::gui

HBITMAP CreateBitmap24(int width, int height) {
  if (!keld::gui::CairoLoaded()) return nullptr;
  HBITMAP b = new HBITMAP__;
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
  return b;
}

