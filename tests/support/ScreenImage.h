// A PNG screenshot read through cairo, with its pixels as 0xRRGGBB. Header-only:
// a suite that includes it links cairo itself.
#ifndef KELD_TESTS_SCREENIMAGE_H
#define KELD_TESTS_SCREENIMAGE_H

#include <cairo.h>

#include <cstdint>
#include <string>

constexpr std::uint32_t Rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

class ScreenImage {
public:
  ScreenImage() = default;
  explicit ScreenImage(const std::string& path) { Load(path); }
  ~ScreenImage() {
    if (m_surface) cairo_surface_destroy(m_surface);
  }
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;

  // Replaces what was read before; true when the file is a PNG.
  bool Load(const std::string& path) {
    if (m_surface) cairo_surface_destroy(m_surface);
    m_surface = cairo_image_surface_create_from_png(path.c_str());
    return Ok();
  }
  bool Ok() const { return m_surface && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(m_surface); }
  int Height() const { return cairo_image_surface_get_height(m_surface); }
  std::uint32_t At(int x, int y) const {
    auto* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // Pixels of colour rgb in [x0, x1) x [y0, y1).
  int Count(int x0, int y0, int x1, int y1, std::uint32_t rgb) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) == rgb) ++n;
    return n;
  }

private:
  cairo_surface_t* m_surface = nullptr;
};

#endif
