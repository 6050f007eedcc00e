// CKeldModuleApp: the library's single application object, created when the
// library loads. It holds what outlives any one CKeldModule: the running
// application's name and folder and whether an initialisation succeeded. The
// latest writer wins; any thread may read while another writes.
#ifndef KELD_MODULE_KELDMODULEAPP_H
#define KELD_MODULE_KELDMODULEAPP_H

#include <OstrelKeld/classlib/WinApp.h>

#include <mutex>

class CKeldModuleApp : public CWinApp {
public:
  CKeldModuleApp();

  // The settings store: one file per store name in the settings folder.
  bool GetStoreFilePath(CString storeName, CString& path);
  CString ReadStoreValue(CString storeName, CString section, CString key);
  bool WriteStoreValue(CString storeName, CString section, CString key, CString value);

  // The running application, as one snapshot.
  struct Running {
    CString appDir;
    CString appName;
    bool initialised = false;
  };
  Running GetRunning() const;
  // A construction records its program folder.
  void SetAppDir(const CString& appDir);
  // A successful KeldInit records its application and folder.
  void SetInitialised(const CString& appName, const CString& appDir);

private:
  mutable std::mutex m_lock;
  Running m_running;
};

CKeldModuleApp& KeldApp();

#endif
