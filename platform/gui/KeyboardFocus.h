// The keyboard focus inside a dialog: Tab and Shift+Tab move it between the
// visible, enabled controls with WS_TABSTOP, Enter or Space activate the focused
// one as a click would, Esc cancels. The focus rectangle shows once the keyboard
// has been used in the window (Tab or an arrow clears UISF_HIDEFOCUS), as
// desktops hide it from mouse users; until then Enter or Space cancel as Esc.
#ifndef KELD_GUI_KEYBOARDFOCUS_H
#define KELD_GUI_KEYBOARDFOCUS_H

#include "platform/gui/WinUser.h"

namespace keld::gui {

// A dialog's own handling of a key (the dialog manager's part); true when taken.
bool DialogKey(HWND dialog, unsigned key, bool shift);
// Where the focus rectangle of a top-level window goes, in its design units;
// empty when none is shown.
CRect FocusRectOf(HWND top);
// Forgets a window going away.
void FocusWindowGone(HWND hwnd);
// The shift key's state with the key being handled.
void SetShiftHeld(bool held);
// A new dialog's focus: the first tab stop, unless its initialisation chose one.
void FocusFirstTabStop(HWND dialog);
// What a click does to a control: its command to the parent.
void ActivateControl(HWND control);

}  // namespace keld::gui

#ifndef _WIN32
extern "C" {
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Negative (high bit set) while the key is down; only VK_SHIFT is known.
short GetKeyState(int virtualKey);
}  // extern "C"
#endif

#endif
