// The keyboard focus of the library's dialogs on real windows. Their links and
// close marks are statics the keyboard reaches, which the system draws without a
// focus rectangle: the dialog draws it around the focused one's text, while its
// UI state shows focus cues (hidden until the keyboard is used, UISF_HIDEFOCUS).
#ifndef KELD_GUI_WIN32_FOCUSCUE_H
#define KELD_GUI_WIN32_FOCUSCUE_H

#include <windows.h>

#include <functional>

namespace keld::gui::win32 {

// A static with WS_TABSTOP: a link or close mark the keyboard can reach.
bool IsKeyboardLink(HWND hwnd);
// The top-level window of hwnd hides its focus cues.
bool FocusCuesHidden(HWND hwnd);
// Hides the cues of a dialog that has just been made: nothing shows where the
// focus is until the keyboard moves it.
void HideFocusCues(HWND dialog);
// Tab and the arrows show them, as the dialog manager does.
void ShowFocusCuesOnKey(HWND hwnd, const MSG* msg);
// The UI state of a top-level window, kept by the window itself where the system
// keeps none (Wine answers WM_QUERYUISTATE with 0 whatever it was told): a
// change is applied to the window and goes on to its default processing. True
// when the message was answered (result).
bool UiStateMessage(HWND top, UINT message, WPARAM wParam, LRESULT& result);
// Forgets the state of a window going away.
void ForgetUiState(HWND top);
// Where a control's cue goes in its top-level window's client area.
RECT FocusCueRect(HWND control);
// A control gaining or losing the focus, or its window showing or hiding cues:
// the dialog repaints where its cue goes (the controls over it with it).
void InvalidateFocusCue(HWND control);
// The dialog's paint with the cue over it: a top-level window's WM_PAINT runs
// through this, which draws the cue in the part that paint just drew.
LRESULT PaintWithFocusCue(HWND top, const std::function<LRESULT()>& paint);

}  // namespace keld::gui::win32

#endif
