// What assistive technology (a screen reader) is told a control is, where its
// class alone does not say: a static drawn as a link, or as a button.
#ifndef KELD_GUI_ACCESSIBILITY_H
#define KELD_GUI_ACCESSIBILITY_H

#include "platform/gui/WinUser.h"

enum class AccessibleRole { Automatic, Link, PushButton };

// Any time after the window exists.
void SetAccessibleRole(HWND control, AccessibleRole role);

#endif
