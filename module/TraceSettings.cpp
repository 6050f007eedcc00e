// The trace switches as the "DEBUG" setting of an application stores them.
#include <OstrelKeld/KeldModule.h>

#include "diag/DebugMode.h"

void CKeldModule::GetLogModesExternal(CString appName, bool& file, bool& popup) {
  DebugMode mode = DebugModeFromSetting(GetRegistryTHISAPPExternal(appName, "DEBUG"));
  file = (mode & dmFile) != 0;
  popup = (mode & dmPopup) != 0;
}

bool CKeldModule::SetLogModesExternal(CString appName, bool file, bool popup) {
  return SetRegistryTHISAPPExternal(appName, "DEBUG", DebugSettingFromModes(file, popup));
}
