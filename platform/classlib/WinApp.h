/// @file
/// CWinApp: a module's application object.
#ifndef KELD_CLASSLIB_WINAPP_H
#define KELD_CLASSLIB_WINAPP_H

#include <OstrelKeld/classlib/ModuleState.h>
#include <OstrelKeld/classlib/Object.h>
#include <OstrelKeld/classlib/String.h>

class CWnd;

/// A module's application object. Constructing one makes it the current module
/// state's application (AfxGetApp); a host passes its own to KeldInit, which
/// keeps it without owning it. Make it on the thread that calls KeldInit.
class AFX_EXT_CLASS CWinApp : public CObject {
public:
  /// Becomes the current state's application; appName (may be null) is kept.
  explicit CWinApp(const char* appName = nullptr);
  /// Stops being its state's application.
  ~CWinApp() override;
  /// Not copyable.
  CWinApp(const CWinApp&) = delete;
  /// Not copyable.
  CWinApp& operator=(const CWinApp&) = delete;

  /// The host's start-up; TRUE by default. The library never calls it.
  virtual BOOL InitInstance() { return TRUE; }
  /// The host's clean-up; 0 by default. The library never calls it.
  virtual int ExitInstance() { return 0; }

  /// The name given to the constructor.
  CString m_pszAppName;
  /// The module of the state it was made in.
  HINSTANCE m_hInstance = nullptr;
  /// The application's main window, as a host sets it; not owned.
  CWnd* m_pMainWnd = nullptr;

private:
  AFX_MODULE_STATE* m_pModuleState;
};

#endif
