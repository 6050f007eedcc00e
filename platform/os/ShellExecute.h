// ShellExecuteA "open": a page or document opened with the desktop's opener
// (on Windows the shell itself; elsewhere xdg-open from PATH, started without a
// shell). A target beginning with "www." is
// opened as "http://" + target, as the Windows shell does.
#ifndef KELD_OS_SHELLEXECUTE_H
#define KELD_OS_SHELLEXECUTE_H

#include <OstrelKeld/classlib/WinTypes.h>

#ifdef _WIN32
#include "platform/os/win32/SdkHeaders.h"
#else
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// The shell's error results (a result of 32 or less is one of these).
#define SE_ERR_OOM 8
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Greater than 32 on success; otherwise one of the shell's error codes
// (SE_ERR_FNF 2, SE_ERR_PNF 3, SE_ERR_ACCESSDENIED 5, SE_ERR_NOASSOC 31, ...).
// The verbs are "open" (also a null or empty verb) and "explore". The call waits
// for the opener's verdict for a few seconds at most; an opener still running then
// counts as success and runs on detached. Parameters are for programs and are not
// passed to the opener; a directory that does not exist gives SE_ERR_PNF.
extern "C" HINSTANCE ShellExecuteA(HWND parent, const char* operation, const char* file,
                                   const char* parameters, const char* directory, int showCommand);
#endif

// ShellExecuteExA with no verb and SEE_MASK_NOCLOSEPROCESS, as a launcher uses it.
// A program (an executable file by path, or a bare name found on PATH) is started
// with the parameters split by SplitCommandLine and *processId receives its id, to
// be waited for with WaitForProgram. Any other existing file, a folder, a URI with
// a scheme of two or more characters (mailto:, http://, ...) or a "www." address is
// handed to the opener, which this call waits for; *processId is then
// 0, as when the shell starts no new process. FALSE with the reason in
// GetLastError: ERROR_FILE_NOT_FOUND for a missing file, ERROR_ACCESS_DENIED for a
// program without execute permission (or a file that can be neither run nor read),
// ERROR_NO_ASSOCIATION when no opener takes a document. On Windows the shell itself
// decides, and a document's opener started for it is given as the new process.
BOOL ShellExecuteDefaultA(const char* file, const char* parameters, DWORD* processId);

#endif
