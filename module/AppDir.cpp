#include <OstrelKeld/KeldModule.h>

#include "module/KeldModuleApp.h"
#include "platform/os/ModuleFileName.h"

CString CKeldModule::GetAppDir() {
  CKeldModuleApp::Running running = KeldApp().GetRunning();
  if (running.initialised) return running.appDir;
  // Before any initialisation only the library's own file is known.
  return GetModuleFolderA(AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
}
