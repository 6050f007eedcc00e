// The exported web checks: on the host's own schedule, with no policy and no
// settings involved.
#include <OstrelKeld/KeldModule.h>

#include <OstrelKeld/classlib/ModuleState.h>

#include "platform/os/LastError.h"
#include "upgrade/WebUpgrader.h"

void CKeldModule::CheckForUpgradeExternal(CString appName, CString currentVersion, CString& newVersion) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  newVersion.Empty();
  // Unknown names and the placeholder row have no store name: nothing to ask for.
  const CString storeName = GetStoreName(appName);
  if (storeName.IsEmpty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  CWebUpgrader upgrader;
  newVersion = upgrader.GetNewerVersion(storeName, currentVersion);
}

CString CKeldModule::CheckWebsiteForHelperAppUpgrades(CString webName, CString currentVersion) {
  CWebUpgrader upgrader;
  return upgrader.GetNewerVersion(webName, currentVersion);
}
