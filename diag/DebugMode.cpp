/*
 * Turns the setting's text into a mode, and two switches back into text that parses to the
 * matching mode.
 */
#include "diag/DebugMode.h"

DebugMode DebugModeFromSetting(const CString& value) {
  // Tested first because this word contains both POPUP and FILE; below either test it would never
  // be reached.
  if (value.Find("POPUPPLUSFILE") >= 0) return dmPopupPlusFile;
  if (value.Find("POPUP") >= 0) return dmPopup;
  if (value.Find("FILE") >= 0) return dmFile;
  return dmOff;
}

const char* DebugSettingFromModes(bool file, bool popup) {
  if (file && popup) return "POPUPPLUSFILE";
  if (popup) return "POPUP";
  if (file) return "FILE";
  return "";
}
