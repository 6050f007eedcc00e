// The window suites' fixture over real windows: the same names the headless
// fixture gives them (gui->Pump, MovePointer, Click, PressKey...), acting through
// the system's own input and reading back what the screen shows. Each step waits
// until the system has handled what it caused, within a bound, so a message that
// never comes fails the test instead of hanging it.
#ifndef KELD_TESTS_WINDOWS_GUI_REALSCREENFIXTURE_H
#define KELD_TESTS_WINDOWS_GUI_REALSCREENFIXTURE_H

#include "platform/gui/Dialog.h"

#include "tests/windows/gui/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace keld::gui {

enum class PointerShape { Arrow, Hand, Other };

// What the screen shows of a top-level window (the library's have no frame: the
// client is all of it), read in one piece: a pixel at a time costs a round trip
// to the display each. Read again after anything the suite's pump let happen.
struct ScreenCapture {
  HWND window = nullptr;
  unsigned generation = ~0u;
  CRect rect;
  std::vector<COLORREF> pixels;
};

inline unsigned& ScreenGeneration() {
  static unsigned generation = 0;
  return generation;
}

inline const ScreenCapture& CaptureOf(HWND topLevel) {
  static ScreenCapture capture;
  if (capture.window == topLevel && capture.generation == ScreenGeneration()) return capture;
  capture.window = topLevel;
  capture.generation = ScreenGeneration();
  GetClientRect(topLevel, &capture.rect);
  MapWindowPoints(topLevel, nullptr, reinterpret_cast<POINT*>(&capture.rect), 2);
  int w = capture.rect.Width(), h = capture.rect.Height();
  capture.pixels.assign(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0), CLR_INVALID);
  if (w <= 0 || h <= 0) return capture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, w, h, screen, capture.rect.left, capture.rect.top, SRCCOPY);
  GdiFlush();
  const auto* row = static_cast<const unsigned char*>(bits);
  for (size_t i = 0; i < capture.pixels.size(); ++i)
    capture.pixels[i] = RGB(row[4 * i + 2], row[4 * i + 1], row[4 * i]);
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return capture;
}

inline COLORREF FramePixel(HWND topLevel, int x, int y) {
  const ScreenCapture& c = CaptureOf(topLevel);
  if (x < 0 || y < 0 || x >= c.rect.Width() || y >= c.rect.Height()) return CLR_INVALID;
  return c.pixels[static_cast<size_t>(y) * c.rect.Width() + x];
}

inline int CountFramePixels(HWND topLevel, const CRect& rect, COLORREF color) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (FramePixel(topLevel, x, y) == color) ++count;
  return count;
}

}  // namespace keld::gui

class RealScreen {
public:
  // Until nothing is queued and no window of this thread has anything to paint.
  void Pump() {
    ++keld::gui::ScreenGeneration();
    PumpAsHost([] {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) return false;
      bool painting = false;
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND w, LPARAM p) -> BOOL {
            if (IsWindowVisible(w) && (GetUpdateRect(w, nullptr, FALSE) || AnyChildToPaint(w)))
              *reinterpret_cast<bool*>(p) = true;
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&painting));
      return !painting;
    });
    GdiFlush();
    ++keld::gui::ScreenGeneration();
  }
  // A host's loop: the objects' pretranslation from the window up, then the dialog
  // manager's keys for a modeless dialog, then the window.
  static bool PumpAsHost(const std::function<bool()>& done, DWORD boundMs = 8000) {
    DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > boundMs) return false;
      MSG msg;
      if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        continue;
      }
      if (Pretranslated(msg)) continue;
      HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
      if (top && IsDialog(top) && IsDialogMessageA(top, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    ++keld::gui::ScreenGeneration();
    return true;
  }
  void MovePointer(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    in.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(INPUT));
    EXPECT_TRUE(PumpAsHost([&] {
      POINT at;
      return GetCursorPos(&at) && at.x == x && at.y == y;
    }, 3000)) << "the pointer did not reach " << x << "," << y;
    Pump();
  }
  void PressButton(int button) { Button(button, true); }
  void ReleaseButton(int button) { Button(button, false); }
  void Click(int x, int y, int button = 1) {
    MovePointer(x, y);
    PressButton(button);
    ReleaseButton(button);
  }
  void PressKey(unsigned virtualKey, bool shift = false) {
    INPUT keys[4]{};
    int n = 0;
    auto key = [&](WORD vk, bool up) {
      keys[n].type = INPUT_KEYBOARD;
      keys[n].ki.wVk = vk;
      keys[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      ++n;
    };
    if (shift) key(VK_SHIFT, false);
    key(static_cast<WORD>(virtualKey), false);
    key(static_cast<WORD>(virtualKey), true);
    if (shift) key(VK_SHIFT, true);
    SendInput(n, keys, sizeof(INPUT));
    Pump();
  }
  bool Grabbed() const { return GetCapture() != nullptr; }
  // The controls show copies of the system's cursors: told apart by their images.
  keld::gui::PointerShape Cursor() const {
    HCURSOR now = GetCursor();
    if (SameImage(now, LoadCursorA(nullptr, IDC_HAND))) return keld::gui::PointerShape::Hand;
    if (SameImage(now, LoadCursorA(nullptr, IDC_ARROW))) return keld::gui::PointerShape::Arrow;
    return keld::gui::PointerShape::Other;
  }
  // The screen's resolution is the system's; a suite runs once per resolution.
  static int Dpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
  }

private:
  static bool IsDialog(HWND w) {
    char name[16] = "";
    GetClassNameA(w, name, sizeof name);
    return std::string(name) == "#32770";
  }
  static bool Pretranslated(MSG& msg) {
    for (HWND w = msg.hwnd; w;) {
      if (CWnd* wnd = CWnd::FromHandlePermanent(w))
        if (wnd->PreTranslateMessage(&msg)) return true;
      w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? ::GetParent(w) : nullptr;
    }
    return false;
  }
  static std::string MaskBits(HCURSOR cursor, POINT& hotspot) {
    ICONINFO info{};
    if (!cursor || !GetIconInfo(cursor, &info)) return "";
    hotspot = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    std::string bits;
    for (HBITMAP b : {info.hbmMask, info.hbmColor}) {
      if (!b) continue;
      BITMAP bm{};
      GetObjectA(b, sizeof bm, &bm);
      std::string part(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight, '\0');
      GetBitmapBits(b, static_cast<LONG>(part.size()), part.data());
      bits += part;
      DeleteObject(b);
    }
    return bits;
  }
  static bool SameImage(HCURSOR a, HCURSOR b) {
    if (a == b) return a != nullptr;
    POINT ha{}, hb{};
    std::string ia = MaskBits(a, ha), ib = MaskBits(b, hb);
    return !ia.empty() && ia == ib && ha.x == hb.x && ha.y == hb.y;
  }
  static bool AnyChildToPaint(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child) && (GetUpdateRect(child, nullptr, FALSE) || AnyChildToPaint(child))) return true;
    return false;
  }
  void Button(int button, bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    if (button == 3)
      in.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    else
      in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(INPUT));
    Pump();
  }
};

// The same fixture name the headless suites use.
class HeadlessTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The run names the resolution its prefix was given: a prefix that did not
    // take it fails here rather than testing 96 dpi again.
    if (const char* wanted = std::getenv("KELD_TEST_DPI")) {
      ASSERT_EQ(RealScreen::Dpi(), std::atoi(wanted));
    }
    // No window of an earlier case is left under the pointer.
    gui->MovePointer(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }

  static CPoint OnScreen(const CWnd& wnd, int x, int y) {
    CPoint p(x, y);
    wnd.ClientToScreen(&p);
    return p;
  }
  void PointAt(const CWnd& wnd, int x, int y) {
    CPoint p = OnScreen(wnd, x, y);
    gui->MovePointer(p.x, p.y);
  }
  // A control's rectangle in its top-level window.
  static CRect InFrame(const CWnd& control) {
    CRect r;
    control.GetClientRect(&r);
    control.ClientToScreen(&r);
    HWND top = GetAncestor(control.m_hWnd, GA_ROOT);
    ScreenToClient(top, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(top, reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  static COLORREF Pixel(const CWnd& top, int x, int y) { return keld::gui::FramePixel(top.m_hWnd, x, y); }
  // Wine notices a pointer that left all of the thread's windows on a timer tick
  // (the hover time, 400 ms), not at once.
  static bool Eventually(const std::function<bool()>& done) { return RealScreen::PumpAsHost(done, 3000); }

  RealScreen screen;
  RealScreen* gui = &screen;
};

#endif
