// The three windows on scaled displays: laid out in 96-dpi design units and shown
// at the screen's resolution, so each keeps its proportions and all of its text.
#include "tests/ui/DialogTestSupport.h"

#ifdef _WIN32
#include "platform/gui/win32/DpiContext.h"
#else
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/cairo/FramePaint.h"
#endif
#include "ui/SecSplashDlg.h"
#include "upgrade/UpgradeNotify.h"

#include "res/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const int kDpis[] = {96, 120, 144, 192};

CString TextOf(const CWnd& control) {
  CString text;
  control.GetWindowText(text);
  return text;
}

// The width and height the control's text needs in the control's own font.
CSize TextNeeds(CWnd& control) {
  CClientDC dc(&control);
  CFont* font = control.GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CSize extent = dc.GetTextExtent(TextOf(control));
  if (old) dc.SelectObject(old);
  return extent;
}

bool Inside(const CRect& inner, const CRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Intersect(const CRect& a, const CRect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

class ScaledDialogsTest : public LogoDialogTest {
protected:
  void SetUp() override {
    LogoDialogTest::SetUp();
    InitWithLogo("Ze$de32");
  }
  void TearDown() override {
    // A run at a resolution none of the cases knows tests nothing.
    EXPECT_GT(resolutions, 0);
  }

  // Whether the cases run at this resolution: the headless screen takes any, a
  // real one has the resolution its run was given.
  bool AtDpi(int dpi) {
#ifdef _WIN32
    if (dpi != RealScreen::Dpi()) return false;
#else
    gui->SetDpi(dpi);
#endif
    ++resolutions;
    return true;
  }

  // How much larger than its design the window is in the units measured here:
  // Windows stretches the window itself, out of the program's sight.
  static double ShownScale(int dpi) {
#ifdef _WIN32
    (void)dpi;
    return 1.0;
#else
    return dpi / 96.0;
#endif
  }

  // The window's rectangle in the screen's own pixels: on Windows in the window's
  // own units, which the system stretches to the screen's resolution.
  static CRect ShownRect(const CDialog& dlg) {
#ifdef _WIN32
    CRect r;
    dlg.GetWindowRect(&r);
    return r;
#else
    return keld::gui::NativeRect(dlg.m_hWnd);
#endif
  }

  // What a user sees of a window at one resolution: the window 500 by 286 times
  // the scale, every text whole and inside it, no two links on top of each other.
  void ExpectWholeAndInside(CDialog& dlg, const std::vector<CWnd*>& texts, const std::vector<CWnd*>& links,
                            int dpi) {
#ifdef _WIN32
    // Measured as the window itself measures, in the units it was laid out in.
    keld::gui::win32::WindowDpiScope units(dlg.m_hWnd);
#endif
    double f = ShownScale(dpi);
    CRect native = ShownRect(dlg);
    EXPECT_EQ(native.Width(), std::lround(500 * f)) << dpi;
    EXPECT_EQ(native.Height(), std::lround(286 * f)) << dpi;
#ifndef _WIN32
    cairo_surface_t* frame = keld::gui::FrameOf(dlg.m_hWnd);
    EXPECT_EQ(cairo_image_surface_get_width(frame), native.Width()) << dpi;
    EXPECT_EQ(cairo_image_surface_get_height(frame), native.Height()) << dpi;
#endif
    CRect client;
    dlg.GetClientRect(&client);
    for (CWnd* text : texts) {
      if (!text->IsWindowVisible()) continue;
      CRect r = RectIn(dlg, *text);
      EXPECT_TRUE(Inside(r, client)) << TextOf(*text).GetString() << " at " << dpi;
      CSize needs = TextNeeds(*text);
      EXPECT_LE(needs.cx, r.Width()) << TextOf(*text).GetString() << " cut at " << dpi;
      EXPECT_LE(needs.cy, r.Height()) << TextOf(*text).GetString() << " cut at " << dpi;
    }
    for (std::size_t i = 0; i < links.size(); ++i)
      for (std::size_t j = i + 1; j < links.size(); ++j) {
        EXPECT_FALSE(Intersect(RectIn(dlg, *links[i]), RectIn(dlg, *links[j]))) << TextOf(*links[i]).GetString() << " over "
                                                  << TextOf(*links[j]).GetString() << " at " << dpi;
      }
  }

  // Pixels of exactly this colour in a control's area of the scaled frame.
  static int DrawnPixels(const CDialog& dlg, const CWnd& control, COLORREF color) {
#ifdef _WIN32
    // The system's windows are in its own pixels already.
    return keld::gui::CountFramePixels(dlg.m_hWnd, InFrame(control), color);
#else
    double s = dlg.m_hWnd->scale;
    return keld::gui::CountFramePixels(dlg.m_hWnd, keld::gui::ToDevice(InFrame(control), s), color);
#endif
  }

  int resolutions = 0;
};

TEST_F(ScaledDialogsTest, NewVersionWindowScalesWhole) {
  for (int dpi : kDpis) {
    if (!AtDpi(dpi)) continue;
    CUpgradeNotify dlg(&module, "9.0.0.0", logo.get(), nullptr);
    Open(dlg, IDD_UPGRADE_NOTIFY);
    ExpectWholeAndInside(dlg, {&dlg.m_stcMessage, &dlg.m_stcClose, &dlg.m_btnRemindLater, &dlg.m_btnDownload},
                         {&dlg.m_btnRemindLater, &dlg.m_btnDownload}, dpi);
    // The text is drawn at the screen's resolution where its control is shown.
    double f = ShownScale(dpi);
    EXPECT_GT(DrawnPixels(dlg, dlg.m_stcMessage, RGB(0, 125, 195)), static_cast<int>(20 * f * f)) << dpi;
    dlg.DestroyWindow();
  }
}

TEST_F(ScaledDialogsTest, AboutBoxAndSplashScaleWhole) {
  for (bool splash : {false, true}) {
    for (int dpi : kDpis) {
      if (!AtDpi(dpi)) continue;
      CSecSplashDlg dlg(&module, nullptr, splash, logo.get());
      Open(dlg, IDD_ABOUTBOX);
      ExpectWholeAndInside(dlg,
                           {&dlg.m_stcModuleVersion, &dlg.m_stcVersion, &dlg.m_stcCopyright, &dlg.m_stcRights,
                            &dlg.m_lnkWeb, &dlg.m_stcClose, &dlg.m_stcTechLibrary, &dlg.m_stcTraining,
                            &dlg.m_stcSupport},
                           {&dlg.m_lnkWeb, &dlg.m_stcTechLibrary, &dlg.m_stcTraining, &dlg.m_stcSupport}, dpi);
      dlg.DestroyWindow();
    }
  }
}

}  // namespace
