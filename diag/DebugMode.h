// The trace switches of the running application.
#ifndef KELD_DIAG_DEBUGMODE_H
#define KELD_DIAG_DEBUGMODE_H

#include <OstrelKeld/classlib/String.h>

enum DebugMode { dmOff = 0, dmPopup = 4, dmFile = 8, dmPopupPlusFile = 12 };

// The "DEBUG" setting: "POPUPPLUSFILE", "POPUP", "FILE" found in the value, in
// that order and with case; anything else is off.
DebugMode DebugModeFromSetting(const CString& value);
// The value stored for the two switches; "" removes the key.
const char* DebugSettingFromModes(bool file, bool popup);

#endif
