#include <OstrelKeld/KeldModule.h>

#include "module/KeldModuleApp.h"
#include "platform/os/ModuleFileName.h"

CString CKeldModule::GetAppDir() {
  CKeldModuleApp& state = KeldApp();
  if (state.m_bInitialised) return state.m_strAppDir;
  // Before any initialisation only the library's own file is known.
  return GetModuleFolderA(AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
}
