// The main window a host names, on every window system.
#include "platform/gui/Wnd.h"

#include <OstrelKeld/classlib/WinApp.h>

namespace {

CWnd* g_mainWnd = nullptr;

}  // namespace

// The host's main window: one set here, else its application object's, whatever
// module state is current (the library's own application has no window).
CWnd* AfxGetMainWnd() {
  if (g_mainWnd) return g_mainWnd;
  CWinApp* app = AfxGetAppModuleState()->m_pCurrentWinApp;
  return app ? app->m_pMainWnd : nullptr;
}
void AfxSetMainWnd(CWnd* wnd) { g_mainWnd = wnd; }

