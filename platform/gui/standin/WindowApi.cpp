// The window functions by handle.
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/standin/PointerTracking.h"
#include "platform/gui/standin/WndInternal.h"

using namespace keld::gui;

namespace {

HWND g_capture = nullptr;

// One hidden ancestor hides the window, even when its own WS_VISIBLE bit is set.
bool Visible(HWND hwnd) {
  for (HWND w = hwnd; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

}  // namespace

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The lookup compares the pointer without reading through it, so a stale handle is refused
  // before it is used.
  if (!hwnd || !g_live.count(hwnd)) return 0;
  // An attached object sees the message first; CWnd::DefWindowProc then leads on to the class
  // procedure.
  if (CWnd* wnd = hwnd->wnd) return wnd->WindowProc(message, wParam, lParam);
  return DefaultClassProc(hwnd, message, wParam, lParam);
}

BOOL IsWindow(HWND hwnd) { return hwnd && g_live.count(hwnd) ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  FollowForeignWindow(hwnd);
  return Visible(hwnd);
}
// Like Windows, a top-level window answers with its owner.
HWND GetParent(HWND hwnd) { return IsWindow(hwnd) ? (hwnd->parent ? hwnd->parent : hwnd->owner) : nullptr; }

HWND GetDlgItem(HWND dialog, int id) {
  if (!IsWindow(dialog)) return nullptr;
  for (HWND c : dialog->children)
    if (c->id == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) { return IsWindow(hwnd) ? hwnd->id : 0; }
HWND GetCapture() { return g_capture; }

// Returns the previous holder even when the new handle is refused, in which case the capture stays
// where it was. The grab itself is made on the top-level native window, since children have none.
HWND SetCapture(HWND hwnd) {
  HWND old = g_capture;
  if (!IsWindow(hwnd)) return old;
  g_capture = hwnd;
  CurrentBackend().GrabPointer(TopLevelOf(hwnd)->native);
  return old;
}

BOOL ReleaseCapture() {
  if (g_capture) {
    g_capture = nullptr;
    CurrentBackend().UngrabPointer();
  }
  return TRUE;
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  CPoint p = DesignPointerPos();
  *point = p;
  return TRUE;
}

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return DesignScreenSize().cx;
  if (index == SM_CYSCREEN) return DesignScreenSize().cy;
  return 0;
}

BOOL MessageBeep(UINT) {
  CurrentBackend().Beep();
  return TRUE;
}

