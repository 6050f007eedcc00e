// A dialog whose texts hold what a resource script has to escape (quotes,
// backslashes), a caption, a negative position and a class given by name. The
// build machine writes its script with the library's own writer; the test reads it
// back from the module under Windows.
#ifndef KELD_TESTS_WINDOWS_RES_QUOTEDDIALOGFIXTURE_H
#define KELD_TESTS_WINDOWS_RES_QUOTEDDIALOGFIXTURE_H

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/WinUser.h"

#include <iterator>

inline constexpr UINT kQuotedDialogId = 9001;

inline constexpr DLGITEMTEMPLATE_K kQuotedItems[] = {
    {"STATIC", "Say \"hello\" twice: \"\"", 101, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 1, 2, 100, 8},
    {"STATIC", "C:\\Keld\\", 102, WS_CHILD | WS_VISIBLE | SS_RIGHT, WS_EX_TRANSPARENT, -4, 12, 40, 8},
    {"BUTTON", "\\\"", 103, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 30, 50, 14},
    {"KeldFixtureClass", "", 104, WS_CHILD, 0, 0, 0, 1, 1},
};

inline constexpr DLGTEMPLATE_K kQuotedDialog = {
    static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT), WS_EX_TOOLWINDOW, 5, -6, 120, 60,
    "Keld \"Quoted\" C:\\", 9, FW_BOLD, "Keld Fixture Face", kQuotedItems,
    static_cast<int>(std::size(kQuotedItems))};

#endif
