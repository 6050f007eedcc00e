// A splash screen is a topmost tool window: no task-bar button, above the others.
#include "platform/gui/WindowRole.h"

#include "platform/gui/Wnd.h"

void ShowAsSplashScreen(CWnd& window) {
  CWnd* top = window.GetTopLevelParent();
  if (!top) return;
  top->ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
  ::SetWindowPos(top->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
