/*
 * Paints the static and button controls and turns mouse presses on them into WM_COMMAND messages
 * for the parent, or for the owner if there is no parent. RegisterStandardClasses ties the class
 * names to their procedures and has to run before windows of these classes can rely on them. Both
 * procedures paint through PaintScope and pass messages they do not handle to BaseWindowProc. A
 * static keeps no state of its own, while a button stores its pressed flag in the window's extra
 * data.
 */
#include "platform/gui/Static.h"

#include "platform/gui/standin/WndInternal.h"

namespace keld::gui {

namespace {

struct ButtonState {
  bool pressed = false;
};

HWND NotifyTarget(HWND hwnd) { return hwnd->parent ? hwnd->parent : hwnd->owner; }

// The DC of the paint cycle, or one of our own for a paint asked for directly.
struct PaintScope {
  // The paint cycle's context is only borrowed; one obtained here is deleted by the destructor,
  // also on an early return. It can be null, which callers must check.
  explicit PaintScope(HWND h) : hwnd(h), dc(h->paintDC), own(!h->paintDC) {
    if (own) dc = GetDC(hwnd);
  }
  ~PaintScope() {
    if (own && dc) DeleteDC(dc);
  }
  HWND hwnd;
  HDC dc;
  bool own;
};

}  // namespace

void RegisterStandardClasses() {
  RegisterClassProc("static", StaticClassProc);
  RegisterClassProc("button", ButtonClassProc);
  RegisterClassProc(KELD_DIALOG_CLASS, DialogClassProc);
  RegisterClassProc(KELD_TOOLTIP_CLASS, TooltipClassProc);
}

LRESULT StaticClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintScope paint(hwnd);
      HDC dc = paint.dc;
      if (!dc) return 0;
      // The parent chooses colours and background (WM_CTLCOLORSTATIC), and a
      // control may answer for itself through reflection.
      HWND parent = NotifyTarget(hwnd);
      // The answer to WM_CTLCOLORSTATIC is the background brush, and the handler may set text
      // colours on the same context. A null brush leaves the background unfilled.
      HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC,
                                                                    reinterpret_cast<WPARAM>(dc),
                                                                    reinterpret_cast<LPARAM>(hwnd)))
                            : GetSysColorBrush(COLOR_BTNFACE);
      // The handler that was just called may have destroyed this control.
      if (!IsWindow(hwnd)) return 0;
      int border = (hwnd->style & WS_BORDER) ? 1 : 0;
      CRect client(0, 0, hwnd->rect.Width() - 2 * border, hwnd->rect.Height() - 2 * border);
      if (brush) FillRect(dc, &client, brush);
      HGDIOBJ old = SelectObject(dc, hwnd->font ? static_cast<HGDIOBJ>(hwnd->font) : GetStockObject(DEFAULT_GUI_FONT));
      UINT format = DT_EXPANDTABS | DT_NOCLIP;
      DWORD type = hwnd->style & SS_TYPEMASK;
      if (type == SS_CENTER) format |= DT_CENTER;
      else if (type == SS_RIGHT) format |= DT_RIGHT;
      // A vertically centred text is kept on a single line, since DT_VCENTER works only together
      // with DT_SINGLELINE.
      if (hwnd->style & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
      else format |= DT_WORDBREAK;
      if (hwnd->style & SS_NOPREFIX) format |= DT_NOPREFIX;
      // Comes after the parent's handler, so the grey of a disabled control wins over the colour
      // chosen there.
      if (hwnd->style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      DrawTextA(dc, hwnd->text.GetString(), hwnd->text.GetLength(), &client, format);
      SelectObject(dc, old);
      return 0;
    }
    case WM_ERASEBKGND: return TRUE;  // painted with the colour brush in WM_PAINT
    // Without SS_NOTIFY the control lets the pointer through: ChildFromPoint passes over it, and a
    // sibling or the parent gets the mouse message.
    case WM_NCHITTEST: return (hwnd->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if ((hwnd->style & SS_NOTIFY) && NotifyTarget(hwnd))
        SendMessageA(NotifyTarget(hwnd), WM_COMMAND, MAKEWPARAM(hwnd->id, STN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click is not a second click.
      if ((hwnd->style & SS_NOTIFY) && NotifyTarget(hwnd))
        SendMessageA(NotifyTarget(hwnd), WM_COMMAND, MAKEWPARAM(hwnd->id, STN_DBLCLK), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    default: return BaseWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT ButtonClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = static_cast<ButtonState*>(hwnd->extra);
  // The state is created with the first message to arrive, whichever that is, and freeExtra knows
  // its real type for deleting it.
  if (!state) {
    state = new ButtonState;
    hwnd->extra = state;
    hwnd->freeExtra = [](HWND h) { delete static_cast<ButtonState*>(h->extra); };
  }
  switch (message) {
    case WM_PAINT: {
      PaintScope paint(hwnd);
      HDC dc = paint.dc;
      if (!dc) return 0;
      CRect client(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
      HBRUSH face = CreateSolidBrush(state->pressed ? RGB(204, 228, 247) : RGB(225, 225, 225));
      HBRUSH edge = CreateSolidBrush((hwnd->style & BS_DEFPUSHBUTTON) ? GetSysColor(COLOR_HIGHLIGHT) : RGB(173, 173, 173));
      // The whole area is filled with the edge colour and the face laid over it, smaller by b on
      // each side. What remains visible is the frame, 2 wide on a default button and 1 on others.
      FillRect(dc, &client, edge);
      CRect inner = client;
      int b = (hwnd->style & BS_DEFPUSHBUTTON) ? 2 : 1;
      inner.DeflateRect(b, b);
      FillRect(dc, &inner, face);
      DeleteObject(face);
      DeleteObject(edge);
      HGDIOBJ old = SelectObject(dc, hwnd->font ? static_cast<HGDIOBJ>(hwnd->font) : GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      DrawTextA(dc, hwnd->text.GetString(), hwnd->text.GetLength(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old);
      return 0;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN:
      state->pressed = true;
      // With the capture held, the release arrives here even if the pointer has left the button by
      // then.
      SetCapture(hwnd);
      MarkDirty(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      // Flag, capture and repaint are settled before the command is sent, as its handler may open
      // a modal box or destroy the button.
      bool wasPressed = state->pressed;
      state->pressed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      MarkDirty(hwnd);
      CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // A click needs both the press and the release on the button; dragging off before letting go
      // cancels it. Positions left of or above the button come out negative and fail the test.
      if (wasPressed && CRect(0, 0, hwnd->rect.Width(), hwnd->rect.Height()).PtInRect(p) && NotifyTarget(hwnd))
        SendMessageA(NotifyTarget(hwnd), WM_COMMAND, MAKEWPARAM(hwnd->id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    default: return BaseWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace keld::gui
