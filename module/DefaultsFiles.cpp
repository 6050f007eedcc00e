#include <OstrelKeld/KeldModule.h>

#include "platform/os/PathUtil.h"

// The three layers of defaults files. Only paths: nothing here creates or reads a
// file, and each piece is asked for afresh, so an empty one simply drops out.

CString CKeldModule::GetOstrelDefaultPath() { return JoinFolder(GetAppDir(), "VornSys"); }

CString CKeldModule::GetCorporateDefaultPath() { return JoinFolder(GetAppDir(), "Corporate"); }

// Asking for the root folder creates it when it is missing.
CString CKeldModule::GetUserDefaultPath() { return GetVornRootDir(); }

CString CKeldModule::GetOstrelDefaultFile() { return GetOstrelDefaultPath() + GetAppName() + "_Ostrel.def"; }

CString CKeldModule::GetCorporateDefaultFile() {
  return GetCorporateDefaultPath() + GetAppName() + "_Corporate.def";
}

CString CKeldModule::GetUserDefaultFile() {
  return GetUserDefaultPath() + GetAppName() + "_" + GetUserNameA() + ".def";
}
