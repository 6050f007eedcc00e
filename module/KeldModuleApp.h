// CKeldModuleApp: the library's single application object, created when the
// library loads. It holds what outlives any one CKeldModule: the running
// application's name and folder, whether an initialisation succeeded, and the trace
// switches. The latest writer wins. Each section is defined in the folder it names,
// as the facade's sections are (include/OstrelKeld/KeldModule.h).
#ifndef KELD_MODULE_KELDMODULEAPP_H
#define KELD_MODULE_KELDMODULEAPP_H

#include "module/DebugMode.h"

#include <OstrelKeld/classlib/WinApp.h>

class CKeldModule;

class CKeldModuleApp : public CWinApp {
public:
  // The library state (module/).
  CKeldModuleApp();

  // The settings store (module/): one file per store name in the settings folder.
  bool GetStoreFilePath(CString storeName, CString& path);
  CString ReadStoreValue(CString storeName, CString section, CString key);
  bool WriteStoreValue(CString storeName, CString section, CString key, CString value);

  // The trace of the running application (diag/). LoadDebugMode reads the "DEBUG" value
  // of the entry that module is being initialised with.
  void LoadDebugMode(CKeldModule& module);
  void StartDebugLogFile();
  CString GetDebugLogFilename();

  // The library state (module/).
  CString m_strAppDir;
  CString m_strAppName;
  bool m_bInitialised = false;
  DebugMode m_debugMode = dmOff;
};

// The library state (module/).
CKeldModuleApp& KeldApp();

#endif
