// Tells the window manager that a top-level window is a start-up splash screen
// rather than a dialog (it is placed centred, without a frame, above others).
#ifndef KELD_GUI_WINDOWROLE_H
#define KELD_GUI_WINDOWROLE_H

class CWnd;

// Before the window is first shown.
void ShowAsSplashScreen(CWnd& window);

#endif
