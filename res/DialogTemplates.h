// The library's dialog templates, in one place for both resource forms: the Linux
// resource table embeds them, and res/tools/MakeDialogScript prints them as the
// DIALOGEX statements of the Windows resource script.
#ifndef KELD_RES_DIALOGTEMPLATES_H
#define KELD_RES_DIALOGTEMPLATES_H

#include "res/ResourceIds.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/WinUser.h"

#include "KeldBuildSettings.h"

#include <iterator>

namespace keld::res {

// WS_GROUP on each label makes it start a group of its own. A control that must start hidden
// cannot use these styles as they are, since both include WS_VISIBLE.
inline constexpr DWORD kLText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
inline constexpr DWORD kRText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT;

// Positions and sizes are in dialog units, relative to the dialog's client area. SS_NOTIFY lets
// the close label report clicks to the dialog; a static control without it lets the mouse through
// to the window beneath.
inline constexpr DLGITEMTEMPLATE_K kUpgradeItems[] = {
    {"STATIC", "Static", IDC_UPGRADE_MESSAGE, kLText, WS_EX_TRANSPARENT, 15, 95, 292, 8},
    {"STATIC", "[X]", IDC_UPGRADE_CLOSE, kLText | SS_NOTIFY, 0, 305, 3, 10, 8},
    {"STATIC", "Remind Me Later", IDC_UPGRADE_REMIND, kLText, WS_EX_TRANSPARENT, 25, 146, 72, 10},
    {"STATIC", "Go to Download Page", IDC_UPGRADE_DOWNLOAD, kLText, WS_EX_TRANSPARENT, 15, 163, 95, 10},
};

// The item count comes from the array, so a row can be added above without touching this. The
// empty caption makes the script writer leave out the CAPTION statement, which would bring in
// WS_CAPTION.
inline constexpr DLGTEMPLATE_K kUpgradeNotify = {
    WS_POPUP | DS_SETFONT | DS_FIXEDSYS, 0, 0, 0, 319, 186, "", 8, FW_NORMAL, "MS Shell Dlg",
    kUpgradeItems, static_cast<int>(std::size(kUpgradeItems))};

// The right-aligned lines share x 203 and width 110, so their text ends at 313; they stand 10
// units apart, from y 52 to 82.
inline constexpr DLGITEMTEMPLATE_K kAboutItems[] = {
    {"STATIC", "", IDC_ABOUT_MODULE_VERSION, kLText, 0, 269, 171, 48, 8},
    {"STATIC", "Static", IDC_ABOUT_VERSION, kRText, 0, 203, 52, 110, 10},
    {"STATIC", "Static", IDC_ABOUT_COPYRIGHT, kRText, 0, 203, 62, 110, 10},
    {"STATIC", "Static", IDC_ABOUT_RIGHTS, kRText, 0, 203, 72, 110, 10},
    {"STATIC", KELD_SETTING_WEB_DOMAIN, IDC_ABOUT_WEB, kRText, 0, 203, 82, 110, 10},
    {"STATIC", "[X]", IDC_ABOUT_CLOSE, kLText | SS_NOTIFY, 0, 305, 2, 12, 8},
    {"STATIC", "Technical Library", IDC_ABOUT_TECHLIBRARY, kLText, 0, 31, 118, 71, 8},
    {"STATIC", "Training", IDC_ABOUT_TRAINING, kLText, 0, 29, 134, 26, 8},
    {"STATIC", "Support", IDC_ABOUT_SUPPORT, kLText, 0, 85, 131, 26, 8},
};

inline constexpr DLGTEMPLATE_K kAboutBox = {
    static_cast<DWORD>(WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS), 0, 0, 0, 319, 186, "", 8, FW_NORMAL,
    "MS Shell Dlg", kAboutItems, static_cast<int>(std::size(kAboutItems))};

// Points to a template without owning it; the templates here are constants that last as long as
// the program.
struct NumberedDialog {
  UINT id;
  const DLGTEMPLATE_K* dialog;
};

// Both the embedded resource table and the script writer work from such entries, so a template
// missing here does not reach the table.
inline constexpr NumberedDialog kDialogs[] = {
    {IDD_UPGRADE_NOTIFY, &kUpgradeNotify},
    {IDD_ABOUTBOX, &kAboutBox},
};

}  // namespace keld::res

#endif
