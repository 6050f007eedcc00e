// The window stand-in's side of accessibility: what it tells the bridge plugin
// (when assistive technology is on and the plugin loaded), and the questions the
// plugin asks about windows. Every call is free when the bridge is not running.
#ifndef KELD_GUI_STANDIN_ACCESSIBILITY_H
#define KELD_GUI_STANDIN_ACCESSIBILITY_H

#include "platform/gui/WinUser.h"

namespace keld::gui {

// A top-level window shown or hidden; the first one shown decides whether the
// bridge starts.
void AccessibleWindowShown(HWND top, bool shown);
void AccessibleWindowGone(HWND hwnd);
void AccessibleFocusChanged(HWND from, HWND to);
void AccessibleNameChanged(HWND hwnd);
// True once the bridge runs in this process.
bool AccessibilityRunning();

// Posted to a control by the bridge's action: does what a click does.
constexpr UINT WM_KELD_ACCESSIBLEACTION = 0x0370;

}  // namespace keld::gui

#endif
