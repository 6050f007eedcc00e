// CKeldModuleApp: the library's single application object, created when the
// library loads. It holds what outlives any one CKeldModule: the running
// application's name and folder, whether an initialisation succeeded, and the trace
// switches. The latest writer wins.
#ifndef KELD_MODULE_KELDMODULEAPP_H
#define KELD_MODULE_KELDMODULEAPP_H

#include "diag/DebugMode.h"

#include <OstrelKeld/classlib/WinApp.h>

class CKeldModuleApp : public CWinApp {
public:
  CKeldModuleApp();

  // The trace of the running application.
  void LoadDebugMode();
  void StartDebugLogFile();
  CString GetDebugLogFilename();

  CString m_strAppDir;
  CString m_strAppName;
  bool m_bInitialised = false;
  DebugMode m_debugMode = dmOff;
};

// The library state.
CKeldModuleApp& KeldApp();

#endif
