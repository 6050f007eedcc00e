// A small dialog template the gui suites share: a message text and a notifying
// close box, in the library's dialog font.
#ifndef KELD_TESTS_GUI_MESSAGEDIALOGTEMPLATE_H
#define KELD_TESTS_GUI_MESSAGEDIALOGTEMPLATE_H

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/WinUser.h"

namespace message_dialog {

inline const DWORD kText = WS_CHILD | WS_VISIBLE;
inline const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "Message", 4063, kText | SS_LEFT, WS_EX_TRANSPARENT, 15, 95, 292, 8},
    {"STATIC", "[X]", 4065, kText | SS_NOTIFY, 0, 305, 3, 10, 8},
};
inline const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT | DS_FIXEDSYS, 0, 0, 0, 319, 186, "", 8,
                                        FW_NORMAL, "MS Shell Dlg", kItems, 2};

}  // namespace message_dialog

#endif
