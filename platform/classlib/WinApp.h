// CWinApp: a module's application object. Constructing one makes it the current
// module state's application (AfxGetApp).
#ifndef KELD_CLASSLIB_WINAPP_H
#define KELD_CLASSLIB_WINAPP_H

#include <OstrelKeld/classlib/ModuleState.h>
#include <OstrelKeld/classlib/Object.h>
#include <OstrelKeld/classlib/String.h>

class CWnd;

class AFX_EXT_CLASS CWinApp : public CObject {
public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  CString m_pszAppName;
  HINSTANCE m_hInstance = nullptr;
  // The application's main window, as a host sets it; AfxGetMainWnd gives it.
  CWnd* m_pMainWnd = nullptr;

private:
  AFX_MODULE_STATE* m_pModuleState;
};

#endif
