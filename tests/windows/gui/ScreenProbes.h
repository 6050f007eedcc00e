// What the real-window suites look at on the private screen: a popup with a plain
// picture of its own, the pixels of a part of it, the end of all pending paints,
// and the real pointer.
#ifndef KELD_TESTS_WINDOWS_GUI_SCREENPROBES_H
#define KELD_TESTS_WINDOWS_GUI_SCREENPROBES_H

#include "platform/gui/Wnd.h"

#include "tests/windows/gui/MessagePump.h"

#include <functional>

inline BOOL MakePopup(CWnd& wnd, DWORD style = WS_POPUP | WS_VISIBLE) {
  return wnd.CreateEx(0, "KeldTestPopup", "probe", style, CRect(20, 20, 220, 140), nullptr, 0);
}

// A parent with a picture of its own, for texts drawn over it with no background.
class PictureWindow : public CWnd {
public:
  static constexpr COLORREF kPicture = RGB(10, 200, 30);

protected:
  void OnPaint() override {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kPicture);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

// The pixels of part, as its top-level window shows them, that pass the test.
inline int CountPixels(CWnd& top, const CWnd& part, const std::function<bool(COLORREF)>& test) {
  CRect r;
  part.GetWindowRect(&r);
  top.ScreenToClient(&r);
  CClientDC dc(&top);
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (test(dc.GetPixel(x, y))) ++count;
  return count;
}

inline int PixelsOtherThan(CWnd& top, const CWnd& part, COLORREF colour) {
  return CountPixels(top, part, [colour](COLORREF c) { return c != colour; });
}

// Until no window of the parent's has anything left to paint.
inline bool Painted(CWnd& parent) {
  return PumpUntil([&] {
    if (GetUpdateRect(parent.m_hWnd, nullptr, FALSE)) return false;
    for (HWND child = GetWindow(parent.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (GetUpdateRect(child, nullptr, FALSE)) return false;
    return true;
  });
}

inline void MovePointerTo(CPoint screen) {
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof(INPUT));
}

#endif
