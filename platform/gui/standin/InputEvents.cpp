// Backend events turned into messages: the pointer finds the window under it
// (or the one holding the capture), keys go to the modal or active window.
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/standin/PointerTracking.h"
#include "platform/gui/standin/WndInternal.h"

using namespace keld::gui;

namespace {

// The deepest visible, enabled window under a point of the parent's client area
// that does not let the point through (HTTRANSPARENT).
HWND ChildFromPoint(HWND parent, CPoint clientPt) {
  for (HWND child : parent->children) {
    if (!(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
    if (!CRect(child->rect).PtInRect(clientPt)) continue;
    CPoint screen = ScreenOrigin(parent) + clientPt;
    LRESULT hit = SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTTRANSPARENT) continue;
    CPoint inner(clientPt.x - child->rect.left - BorderOf(child), clientPt.y - child->rect.top - BorderOf(child));
    HWND deeper = ChildFromPoint(child, inner);
    return deeper ? deeper : child;
  }
  return nullptr;
}

bool InputAllowed(HWND top) {
  HWND modal = ModalWindow();
  if (!modal) return true;
  for (HWND w = top; w; w = w->owner)
    if (w == modal) return true;
  return false;
}

HWND TopLevelForNative(NativeWindow* native) {
  if (!native) return nullptr;
  for (HWND w : g_live)
    if (w->native == native) return w;
  return nullptr;
}

void SendMouse(HWND target, UINT message, CPoint screen, UINT flags) {
  CPoint client = screen - ScreenOrigin(target);
  MSG msg{target, message, flags, MAKELPARAM(client.x, client.y), 0, {screen.x, screen.y}};
  DispatchMsg(msg);
}

}  // namespace

namespace keld::gui {

void HandleEvent(const Event& event) {
  HWND top = TopLevelForNative(event.window);
  if (event.type == EventType::Repaint) {
    if (top) top->needsPaint = true;
    return;
  }
  if (event.type == EventType::Moved) {
    // The window manager placed the window: input maps from where it is now.
    CPoint at = ToDesign(CPoint(event.screenX, event.screenY), top ? top->scale : 1.0);
    if (top) top->rect.MoveToXY(at.x, at.y);
    return;
  }
  CPoint screen = ToDesign(CPoint(event.screenX, event.screenY), DisplayScale());
  if (event.type == EventType::KeyDown) {
    HWND target = ModalWindow() ? ModalWindow() : top ? top : TopLevelOf(GetFocus());
    SetShiftHeld(event.shift);
    if (target) {
      MSG msg{target, WM_KEYDOWN, event.key, 0, 0, {screen.x, screen.y}};
      DispatchMsg(msg);
    }
    return;
  }
  if (event.type == EventType::Leave && GetCapture()) return;
  HWND target = GetCapture();
  if (!target) {
    // The pointer may be over another of our windows than the one reporting.
    if (!top || !CRect(top->rect).PtInRect(screen) || top->className == KELD_TOOLTIP_CLASS) {
      top = nullptr;
      for (HWND w : g_live)
        if (!w->parent && (w->style & WS_VISIBLE) && w->className != KELD_TOOLTIP_CLASS &&
            CRect(w->rect).PtInRect(screen))
          top = w;
    }
    if (!top || event.type == EventType::Leave) {
      // Off our windows: whatever was under the pointer is left.
      if (!top) PointerOver(nullptr);
      return;
    }
    if (!InputAllowed(top)) return;
    CPoint client = screen - ScreenOrigin(top);
    target = ChildFromPoint(top, client);
    if (!target) target = top;
    PointerOver(target);
    if (!g_live.count(target)) return;
  }
  UINT message = WM_MOUSEMOVE;
  UINT flags = 0;
  if (event.type == EventType::ButtonDown)
    message = event.button == 3 ? WM_RBUTTONDOWN : LeftPressMessage(target, screen, CurrentBackend().NowMs());
  if (event.type == EventType::ButtonUp) message = event.button == 3 ? WM_RBUTTONUP : WM_LBUTTONUP;
  if (event.type == EventType::ButtonDown && event.button != 1 && event.button != 3) return;
  if (event.type == EventType::ButtonUp && event.button != 1 && event.button != 3) return;
  if (!GetCapture()) {
    SetLastMessagePos(screen);
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, message));
    if (!g_live.count(target)) return;
  }
  SendMouse(target, message, screen, flags);
}

}  // namespace keld::gui
