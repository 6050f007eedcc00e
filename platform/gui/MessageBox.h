// AfxMessageBox: a modal message with buttons. Without a window system the text
// goes to the terminal and, when standard input is a terminal, the call waits for
// Enter, so that the user has seen it when it returns.
#ifndef KELD_GUI_MESSAGEBOX_H
#define KELD_GUI_MESSAGEBOX_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

// On Windows the SDK declares these (WinTypes.h includes <windows.h>).
#ifndef _WIN32
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_ICONERROR 0x00000010u
#define MB_ICONHAND MB_ICONERROR
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONASTERISK MB_ICONINFORMATION

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
#endif

// The button chosen: IDOK for an MB_OK box. The library's own: no installed
// header declares it, so it is not exported.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

#endif
