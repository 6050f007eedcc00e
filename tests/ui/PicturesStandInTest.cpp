// The pictures on a scaled screen: a window shows the set drawn for its
// resolution pixel for pixel, so its edges are as sharp as its text.
#include "tests/ui/DialogTestSupport.h"

#include "platform/gui/Resources.h"
#include "platform/gui/cairo/GdiHandles.h"
#include "ui/SecSplashDlg.h"

#include "res/ResourceIds.h"

#include <cmath>
#include <cstdint>

namespace {

using ScaledPicturesTest = LogoDialogTest;

// The pixels of a bitmap resource's set drawn for dpi, decoded as they are stored.
cairo_surface_t* StoredSet(UINT id, UINT dpi) {
  for (std::size_t i = 0; i < keld::gui::ModuleResourceSection().count; ++i) {
    const keld::gui::ResourceEntry& e = keld::gui::ModuleResourceSection().entries[i];
    if (e.type == RT_BITMAP && e.id == id && e.dpi == dpi) {
      HBITMAP b = keld::gui::BitmapFromPng(e.data, e.size);
      cairo_surface_t* s = cairo_surface_reference(keld::gui::BitmapSurface(b));
      DeleteObject(b);
      return s;
    }
  }
  return nullptr;
}

// How many pixels of a device rectangle of the frame are the picture's own.
int Matching(HWND top, cairo_surface_t* picture, const CRect& r) {
  cairo_surface_flush(picture);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      std::uint32_t v = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture) +
                                                                y * cairo_image_surface_get_stride(picture))[x];
      n += keld::gui::FramePixel(top, x, y) == RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
  return n;
}

// The splash's header (its wordmark and arcs, where no control draws) at each
// resolution is the set drawn for it, pixel for pixel; stretching the 96-dpi set
// leaves about one pixel in eight of the header different.
TEST_F(ScaledPicturesTest, TheHeaderIsTheSetDrawnForTheScreensResolution) {
  InitWithLogo("Brakvell");
  struct Case {
    int dpi;
    UINT set;
  } cases[] = {{96, 96}, {144, 144}, {192, 192}};
  for (const Case& c : cases) {
    gui->SetDpi(c.dpi);
    CSecSplashDlg dlg(&module, nullptr, true, logo.get());
    Open(dlg, IDD_ABOUTBOX);
    cairo_surface_t* picture = StoredSet(IDB_SPLASH_BACKGROUND, c.set);
    ASSERT_NE(picture, nullptr) << c.dpi;
    double s = c.dpi / 96.0;
    CRect header(static_cast<int>(170 * s), static_cast<int>(23 * s), static_cast<int>(495 * s),
                 static_cast<int>(73 * s));
    EXPECT_EQ(Matching(dlg.m_hWnd, picture, header), header.Width() * header.Height()) << c.dpi;
    cairo_surface_destroy(picture);
    dlg.DestroyWindow();
  }
}

// Between the sets a screen gets the one drawn for the next resolution up, shown
// a little smaller, never one shown larger than drawn; above them all, the largest.
TEST_F(ScaledPicturesTest, EachResolutionGetsTheSetShownSmallerOrUnscaled) {
  Init("Brakvell");
  struct Case {
    int dpi;
    int width;  // of the splash's picture, in its pixels
  } cases[] = {{72, 500}, {96, 500}, {120, 750}, {144, 750}, {168, 1000}, {192, 1000}, {288, 1000}};
  for (const Case& c : cases) {
    gui->SetDpi(c.dpi);
    HBITMAP b = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_SPLASH_BACKGROUND));
    ASSERT_NE(b, nullptr) << c.dpi;
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    // Whatever its pixels, the picture keeps its design size for the layout.
    EXPECT_EQ(bm.bmWidth, 500) << c.dpi;
    EXPECT_EQ(bm.bmHeight, 286) << c.dpi;
    cairo_surface_t* pixels = keld::gui::BitmapSurface(b);  // loads the drawing library
    ASSERT_NE(pixels, nullptr) << c.dpi;
    EXPECT_EQ(cairo_image_surface_get_width(pixels), c.width) << c.dpi;
    DeleteObject(b);
  }
}

}  // namespace
