// CWnd's message handling: WindowProc's mapping to the virtual handlers, the
// default processing, and notifications reflected to the controls that sent them.
// The same on every window system; DefWindowProc is the window system's.
#include "platform/gui/Wnd.h"

// Turns raw messages into calls of virtual handlers. WindowProc records the message in
// m_pCurrentMsg and picks the handler; a handler's base version calls Default(), which hands the
// recorded message to DefWindowProc. Colour requests and command notifications are first offered
// to the control they concern through OnChildNotify, which asks CtlColor or OnControlReflect, and
// go on to the default processing when the control declines.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::Default() {
  // Outside a WindowProc call no message is recorded, so there is nothing to process by default.
  if (!m_pCurrentMsg) return 0;
  return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The record lives on this call's stack. A handler may send its own window another message, so
  // the outer record is kept in previous and put back when the nested call ends.
  MSG current{m_hWnd, message, wParam, lParam, 0, {0, 0}};
  const MSG* previous = m_pCurrentMsg;
  m_pCurrentMsg = &current;
  struct Restore {
    CWnd* self;
    HWND hwnd;
    const MSG* prev;
    // The handle is a copy, and self is only compared until the lookup shows it is still attached;
    // reading self->m_hWnd here could touch a deleted object.
    ~Restore() {
      // The object may have been destroyed with its window by a handler.
      if (CWnd::FromHandlePermanent(hwnd) == self) self->m_pCurrentMsg = prev;
    }
  } restore{this, m_hWnd, previous};
  // Only the mouse cases use pt. The macros keep the sign: a low word of 0xFFFF gives x = -1, as
  // happens left of the client area during capture.
  CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: {
      CDC dc;
      dc.m_hDC = reinterpret_cast<HDC>(wParam);
      BOOL r = OnEraseBkgnd(&dc);
      // The wrapper only borrows the sender's DC, so the handle is taken out before the wrapper's
      // destructor runs.
      dc.m_hDC = nullptr;
      return r;
    }
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), pt); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), pt); return 0;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), pt); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), pt); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_SETCURSOR: return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_COMMAND:
      // FALSE from the handler lets the command go on to DefWindowProc.
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(wParam, lParam, &result)) return result;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      CDC dc;
      dc.m_hDC = reinterpret_cast<HDC>(wParam);
      UINT kind = message == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC
                  : message == WM_CTLCOLORBTN  ? CTLCOLOR_BTN
                                               : CTLCOLOR_DLG;
      HBRUSH brush = OnCtlColor(&dc, FromHandle(reinterpret_cast<HWND>(lParam)), kind);
      dc.m_hDC = nullptr;
      return reinterpret_cast<LRESULT>(brush);
    }
    default: break;
  }
  return DefWindowProc(message, wParam, lParam);
}

// The base handlers ignore their arguments, because Default() replays the recorded message. An
// override that passes a changed point to its base version does not change what the default
// processing sees.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
  // A dialog colouring its own background gets itself as wnd, and must not reflect the request to
  // itself.
  if (wnd && wnd != this) {
    if (CWnd* child = FromHandlePermanent(wnd->m_hWnd)) {
      LRESULT result = 0;
      // OnChildNotify decides by message, not by control kind, so the original message number is
      // passed on.
      if (child->OnChildNotify(m_pCurrentMsg ? m_pCurrentMsg->message : WM_CTLCOLORSTATIC,
                               reinterpret_cast<WPARAM>(dc->m_hDC), reinterpret_cast<LPARAM>(wnd->m_hWnd), &result))
        return reinterpret_cast<HBRUSH>(result);
    }
  }
  return reinterpret_cast<HBRUSH>(Default());
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  // lParam is null for commands that come from no control, such as menu items.
  if (control && control != m_hWnd) {
    if (CWnd* child = FromHandlePermanent(control)) {
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    }
  }
  return FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    CDC dc;
    dc.m_hDC = reinterpret_cast<HDC>(wParam);
    HBRUSH brush = CtlColor(&dc, message == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC : CTLCOLOR_BTN);
    dc.m_hDC = nullptr;
    // No brush means the control declines, so the parent's OnCtlColor falls back to Default().
    if (!brush) return FALSE;
    if (result) *result = reinterpret_cast<LRESULT>(brush);
    return TRUE;
  }
  // The high word of wParam is the notification code and the low word the control's id: 0x000103E9
  // is code 1 from control 1001.
  if (message == WM_COMMAND) return OnControlReflect(HIWORD(wParam));
  return FALSE;
}

HBRUSH CWnd::CtlColor(CDC*, UINT) { return nullptr; }
BOOL CWnd::OnControlReflect(UINT) { return FALSE; }

