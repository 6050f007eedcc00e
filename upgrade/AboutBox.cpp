// The start-up entry point: the upgrade check in front of the splash, and the
// notification window in its place when a newer version is published.
#include <OstrelKeld/KeldModule.h>

#include "platform/gui/GdiObject.h"
#include <OstrelKeld/classlib/ModuleState.h>

#include "upgrade/UpgradeNotify.h"
#include "upgrade/WebUpgrader.h"

void CKeldModule::AboutBox(bool splash, CWnd* parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CBitmap* bitmap = GetAppBitMap();
  CString newVersion;
  // The policy records today before the site is asked, so a failed check still
  // counts as today's.
  if (splash && GetProgramInfo() && ShouldWeCheckforUpgrade()) {
    CWebUpgrader upgrader;
    newVersion = upgrader.GetNewerVersion(GetProgramInfo()->GetWebProgramName(), GetVersion());
  }
  if (newVersion.IsEmpty()) {
    ShowAboutBox(0, parent, splash, bitmap);
  } else {
    bool remindLater = false;
    {
      // The window goes before the bitmap it draws.
      CUpgradeNotify notify(this, newVersion, bitmap, parent);
      notify.DoModal();
      remindLater = notify.IsRemindMeLater();
    }
    if (remindLater) SetCheckForUpgradeRemindMeLater();
  }
  delete bitmap;
}

void CKeldModule::AboutBox(CBitmap* bitmap, bool splash, CWnd* parent) { ShowAboutBox(0, parent, splash, bitmap); }
