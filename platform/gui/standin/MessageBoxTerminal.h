// AfxMessageBox where there is no display to show a box on: the text on the
// terminal, and when standard input is one, a wait for Enter (y/n for MB_YESNO).
#ifndef KELD_GUI_MESSAGEBOXTERMINAL_H
#define KELD_GUI_MESSAGEBOXTERMINAL_H

#include <OstrelKeld/classlib/WinTypes.h>

int AfxMessageBoxTerminal(const char* text, UINT type, UINT helpId);

#endif
