// Whether the desktop says assistive technology is on: the accessibility bus's
// org.a11y.Status IsEnabled or ScreenReaderEnabled on the session bus, which GTK
// and Qt read too. Asked once, through libdbus loaded for the question; false
// without a session bus (none is started for it).
#ifndef KELD_GUI_X11_ACCESSIBILITYSTATUS_H
#define KELD_GUI_X11_ACCESSIBILITYSTATUS_H

namespace keld::gui {

bool AccessibilityBusEnabled();

}  // namespace keld::gui

#endif
