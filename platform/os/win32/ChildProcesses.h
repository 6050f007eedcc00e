// The programs this process started and still has to wait for, by process id, so
// that WaitForProgram works with the ids StartProgram and ShellExecuteDefaultA give.
#ifndef KELD_OS_WIN32_CHILDPROCESSES_H
#define KELD_OS_WIN32_CHILDPROCESSES_H

#include <OstrelKeld/classlib/WinTypes.h>

// Keeps the process handle until the program is waited for; returns its id.
DWORD KeepChildProcess(HANDLE process);

// The handle kept for processId, no longer kept; null when there is none.
HANDLE TakeChildProcess(DWORD processId);

#endif
