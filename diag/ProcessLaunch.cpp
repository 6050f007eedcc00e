#include <OstrelKeld/KeldModule.h>
#include "platform/gui/MessageBox.h"

#include "KeldBuildSettings.h"
#include "platform/os/LastError.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/ShellExecute.h"

unsigned long CKeldModule::LaunchAppAndWait(const char* file, const char* parameters) {
  return LaunchAppAndWait(file, parameters, nullptr);
}

unsigned long CKeldModule::LaunchAppAndWait(const char* file, const char* parameters, unsigned long* exitCode) {
  if (exitCode) *exitCode = 0;
  // A program is started without a shell, its parameters split into arguments and
  // never expanded; a document goes to the desktop's opener, which the call waits
  // for itself.
  DWORD processId = 0;
  if (!ShellExecuteDefaultA(file, parameters, &processId)) {
    const DWORD error = GetLastError();
    CString reason = FormatSystemMessage(error);
    reason.TrimRight();
    // "%1 is not a valid Win32 application.": the insert is the file.
    reason.Replace("%1", file ? file : "");
    CString text;
    text.Format("%s could not be opened.\n\nError code %u%s%s", file ? file : "", static_cast<unsigned>(error),
                reason.IsEmpty() ? "" : ": ", reason.GetString());
    AfxMessageBox(text, MB_ICONERROR);
    return 0;
  }
  // Blocks until the program has ended, whatever its exit code, and reaps it.
  DWORD status = 0;
  if (processId && WaitForProgram(processId, &status) && exitCode) *exitCode = status;
  return TRUE;
}

void CKeldModule::wwwOstrel() {
  // Nothing is shown when no browser opens.
  ShellExecuteA(nullptr, "open", KELD_SETTING_HOME_PAGE_URL, nullptr, nullptr, SW_SHOWNORMAL);
}
