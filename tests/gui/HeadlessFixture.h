// Tests of windows and controls in process: on Linux a headless backend whatever
// DISPLAY says, a clock the test moves, pointer input fed at screen positions, and
// the frames read back as pixels; on Windows real windows on the run's screen.
#ifndef KELD_TESTS_GUI_HEADLESSFIXTURE_H
#define KELD_TESTS_GUI_HEADLESSFIXTURE_H

#include "platform/gui/Dialog.h"

#ifdef _WIN32
// Over real windows on the screen the run was given.
#include "tests/windows/gui/RealScreenFixture.h"
#else
#include "platform/gui/standin/WndInternal.h"
#include "platform/gui/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

class HeadlessTest : public ::testing::Test {
protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    gui = &keld::gui::UseHeadlessBackend();
  }

  static CPoint OnScreen(const CWnd& wnd, int x, int y) {
    CPoint p(x, y);
    wnd.ClientToScreen(&p);
    return p;
  }
  // Moves the pointer to a client point of a window.
  void PointAt(const CWnd& wnd, int x, int y) {
    CPoint p = OnScreen(wnd, x, y);
    gui->MovePointer(p.x, p.y);
  }
  // A control's rectangle in its top-level window's frame.
  static CRect InFrame(const CWnd& control) {
    CPoint origin = keld::gui::FrameOrigin(control.m_hWnd);
    CRect client;
    control.GetClientRect(&client);
    client.OffsetRect(origin);
    return client;
  }
  static COLORREF Pixel(const CWnd& top, int x, int y) { return keld::gui::FramePixel(top.m_hWnd, x, y); }
  // What follows from the input at once here; real windows may need their timers.
  static bool Eventually(const std::function<bool()>& done) { return done(); }

  keld::gui::HeadlessBackend* gui = nullptr;
};
#endif

// A dialog over a plain coloured picture, so that what controls draw, and what
// they leave alone, can be told apart.
class PictureDialog : public CDialog {
public:
  static constexpr COLORREF kBackground = RGB(10, 200, 30);
  void OnPaint() override {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  // Shows it at a known place with a known client size.
  bool Open(const DLGTEMPLATE_K* dialogTemplate, int width = 500, int height = 286) {
    if (!CreateIndirect(dialogTemplate, nullptr)) return false;
    SetWindowPos(nullptr, 100, 50, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
    return true;
  }
};

#endif
