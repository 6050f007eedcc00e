// Bitmaps read from PNG: the header is checked when the bitmap is made, the pixels
// read when it is first drawn.
#include "platform/gui/Gdi.h"
#include "platform/gui/GdiInternal.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A PNG of width x height, red but for a blue top-left pixel.
std::string MakePng(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  return png;
}

}  // namespace

TEST(PngBitmap, GivesItsSizeAndDrawsItsPixels) {
  const std::string png = MakePng(7, 5);
  HBITMAP bitmap = keld::gui::BitmapFromPng(png.data(), png.size());
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);

  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_NE(SelectObject(dc, bitmap), nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 6, 4), RGB(255, 0, 0));
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(PngBitmap, RefusesWhatIsNotAPng) {
  std::string png = MakePng(3, 3);
  std::string wide = png;
  wide[16] = 0x01;  // width 2^24: beyond any image surface
  const std::string cases[] = {"", "not a picture", png.substr(0, 20), "\x89PNG\r\n\x1a\n" + std::string(16, '\0'), wide};
  for (const std::string& data : cases)
    EXPECT_EQ(keld::gui::BitmapFromPng(data.data(), data.size()), nullptr) << data.size() << " bytes";
}

// The header is sound, the picture data not: the bitmap cannot be drawn, and
// deleting it is still safe.
TEST(PngBitmap, ABodyThatDoesNotDecodeIsNeverDrawn) {
  std::string png = MakePng(4, 4);
  png.resize(40);
  HBITMAP bitmap = keld::gui::BitmapFromPng(png.data(), png.size());
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));  // still the DC's own 1x1 bitmap
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bitmap));
}
