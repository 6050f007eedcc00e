// AfxMessageBox over the system's message box, owned by the host's main window
// and captioned with the application's name, as the class library does.
#include "platform/gui/MessageBox.h"

#include "platform/gui/Wnd.h"

#include <OstrelKeld/classlib/WinApp.h>

int AfxMessageBox(const char* text, UINT type, UINT) {
  CWnd* owner = AfxGetMainWnd();
  CWinApp* app = AfxGetApp();
  const char* caption = app && !app->m_pszAppName.IsEmpty() ? app->m_pszAppName.GetString() : nullptr;
  return MessageBoxA(owner ? owner->m_hWnd : nullptr, text ? text : "", caption, type | MB_TASKMODAL);
}
