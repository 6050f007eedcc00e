// Bitmaps: 24-bit cairo image surfaces, read from and written to PNG.
#include "platform/gui/cairo/GdiHandles.h"
#include "platform/gui/standin/DisplayScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// cairo's image surfaces go no larger.
constexpr std::uint32_t kMaxSide = 32767;

// Each byte is widened to 32 bits unsigned before its shift, since a byte of 0x80 or more shifted
// by 24 would not fit a signed int. The bytes 00 00 01 2C give 300.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The size a PNG's header gives; false when the data does not start as a PNG.
bool PngSize(const void* data, std::size_t size, int& width, int& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* p = static_cast<const unsigned char*>(data);
  // The signature, then the IHDR chunk: length 13, type, width, height.
  if (!p || size < 24 || std::memcmp(p, kSignature, 8) != 0 || BigEndian32(p + 8) != 13 ||
      std::memcmp(p + 12, "IHDR", 4) != 0)
    return false;
  const std::uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  // Checked while still unsigned, so that the casts below cannot turn a huge side negative.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Returns a new surface that the caller must destroy, or null when the data does not decode.
cairo_surface_t* DecodePng(const void* data, std::size_t size) {
  struct Reader {
    const unsigned char* p;
    std::size_t left;
  } reader{static_cast<const unsigned char*>(data), size};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // Data that ends early makes the decode fail instead of reading past the buffer.
        if (length > r->left) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->p, length);
        r->p += length;
        r->left -= length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    // cairo reports failure through an error surface, not a null pointer, and that surface is
    // released like any other.
    cairo_surface_destroy(png);
    return nullptr;
  }
  // The decoded image may carry alpha or be in another format. Painting it into an RGB24 surface
  // gives every bitmap the same pixel layout.
  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(png),
                                                       cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(pixels);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return pixels;
}

}  // namespace

namespace keld::gui {

HBITMAP BitmapFromPng(const void* data, std::size_t size) { return BitmapFromPngSets({{data, size, kDesignDpi}}); }

// Only the first set's header is read here; decoding waits for BitmapSurface. That set must be the
// one at the design resolution, because its pixel size becomes the bitmap's size whichever set is
// decoded later. The PNG bytes are not copied, so they must stay valid until then.
HBITMAP BitmapFromPngSets(std::vector<PngSet> sets) {
  int width = 0, height = 0;
  if (sets.empty() || sets.front().dpi != static_cast<UINT>(kDesignDpi) ||
      !PngSize(sets.front().data, sets.front().size, width, height))
    return nullptr;
  HBITMAP bitmap = new HBITMAP__;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->sets = std::move(sets);
  return bitmap;
}

// Picks the lowest resolution that still covers the screen, or the highest there is when none
// does. With sets at 96, 144 and 192, a screen at 120 gets 144 and one at 240 gets 192. The list
// must not be empty.
const PngSet& SetForScreen(const std::vector<PngSet>& sets, UINT screenDpi) {
  const PngSet* best = &sets.front();
  for (const PngSet& set : sets) {
    bool covers = set.dpi >= screenDpi, bestCovers = best->dpi >= screenDpi;
    if (covers != bestCovers ? covers : covers ? set.dpi < best->dpi : set.dpi > best->dpi) best = &set;
  }
  return *best;
}

bool SurfacePngBytes(cairo_surface_t* surface, std::string& png) {
  cairo_surface_flush(surface);
  png.clear();
  auto collect = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  return cairo_surface_write_to_png_stream(surface, collect, &png) == CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* BitmapSurface(HBITMAP bitmap) {
  if (!bitmap) return nullptr;
  // Without cairo the sets are kept, so a later call can still decode them.
  if (!bitmap->surface && !bitmap->sets.empty() && CairoLoaded()) {
    const PngSet& set = SetForScreen(bitmap->sets, static_cast<UINT>(std::lround(DisplayScale() * kDesignDpi)));
    bitmap->surface = DecodePng(set.data, set.size);
    bitmap->density = set.dpi / static_cast<double>(kDesignDpi);
    // Read once: a PNG that does not decode stays without pixels.
    bitmap->sets.clear();
  }
  return bitmap->surface;
}

}  // namespace keld::gui

HBITMAP CreateBitmap24(int width, int height) {
  if (!keld::gui::CairoLoaded()) return nullptr;
  HBITMAP b = new HBITMAP__;
  // A zero or negative side becomes 1, so the surface always has a pixel.
  b->width = std::max(width, 1);
  b->height = std::max(height, 1);
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b->width, b->height);
  return b;
}
