// The painting the library's bitmap dialogs share: the background stretched over
// the client area, then the program's logo with its key colour let through.
#ifndef KELD_UI_BITMAPDIALOGPAINT_H
#define KELD_UI_BITMAPDIALOGPAINT_H

#include "platform/gui/Gdi.h"

// The colour of a logo's background, which is not drawn.
#define KELD_LOGO_KEY_COLOR RGB(255, 128, 255)

// Background over the whole client rectangle; the logo, when there is one, at its
// own size with its top-left corner at (x, y).
void PaintBitmapDialog(CDC& dc, const CRect& client, HBITMAP background, CBitmap* logo, int x, int y);

#endif
