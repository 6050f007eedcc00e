#include "platform/os/ShellExecute.h"

#include "platform/os/LastError.h"
#include "platform/os/win32/ChildProcesses.h"

BOOL ShellExecuteDefaultA(const char* file, const char* parameters, DWORD* processId) {
  DWORD unused = 0;
  if (!processId) processId = &unused;
  *processId = 0;
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // The shell hands the parameters to the program's command line as they stand;
  // no command interpreter reads them on the way.
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpFile = file;
  info.lpParameters = parameters && *parameters ? parameters : nullptr;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&info)) return FALSE;
  // No handle when the document went to a program that was running already.
  if (info.hProcess) *processId = KeepChildProcess(info.hProcess);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
