/*
 * Makes or repairs each shared folder in turn, adds one report line per outcome and returns how
 * many failed.
 */
#include <OstrelKeld/KeldModule.h>

#include "files/FolderLayout.h"
#include "platform/os/LastError.h"
#include "platform/os/SharedAccessMode.h"

int CKeldModule::RepairSharedFolders(CStringArray& report) {
  // Parents precede their children here, so the company folder is handled before VornSys inside
  // it.
  std::vector<CString> folders = SharedFolderLevels();
  if (folders.empty()) {
    report.Add("not available: the all-users application data and the common program files are unknown");
    // No folder was tried, yet the result is non-zero so that callers don't take it for success.
    return 1;
  }
  int failed = 0;
  for (const CString& folder : folders) {
    std::string formerAccess;
    DWORD error = ERROR_SUCCESS;
    CString line;
    switch (RepairSharedFolderA(folder, &formerAccess, &error)) {
      case FolderRepair::Created:
        line.Format("created: %s", folder.GetString());
        break;
      case FolderRepair::Repaired:
        line.Format("given shared access (%s): %s", formerAccess.c_str(), folder.GetString());
        break;
      case FolderRepair::AlreadyShared:
        line.Format("already shared: %s", folder.GetString());
        break;
      case FolderRepair::Failed: {
        CString reason = FormatSystemMessage(error);
        reason.TrimRight("\r\n");
        line.Format("NOT shared: %s (error %u: %s)", folder.GetString(), static_cast<unsigned>(error), reason.GetString());
        // The loop goes on after a failure: four folders with one refused give four lines and a
        // result of 1.
        ++failed;
        break;
      }
    }
    report.Add(line);
  }
  return failed;
}
