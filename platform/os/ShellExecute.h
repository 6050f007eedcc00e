// ShellExecuteA "open": a page or document opened with the desktop's opener
// (xdg-open from PATH, started without a shell). A target beginning with "www." is
// opened as "http://" + target, as the Windows shell does.
#ifndef KELD_OS_SHELLEXECUTE_H
#define KELD_OS_SHELLEXECUTE_H

#include <OstrelKeld/classlib/WinTypes.h>

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// Greater than 32 on success; otherwise one of the shell's error codes
// (SE_ERR_FNF 2, SE_ERR_PNF 3, SE_ERR_ACCESSDENIED 5, SE_ERR_NOASSOC 31, ...).
HINSTANCE ShellExecuteA(HWND parent, const char* operation, const char* file,
                        const char* parameters, const char* directory, int showCommand);

#endif
