// What the library's bitmap dialogs share: the background stretched over the
// client area, then the program's logo with its key colour let through; and the
// moves of their layout.
#ifndef KELD_UI_BITMAPDIALOGPAINT_H
#define KELD_UI_BITMAPDIALOGPAINT_H

#include "platform/gui/Gdi.h"

// The colour of a logo's background, which is not drawn.
#define KELD_LOGO_KEY_COLOR RGB(255, 128, 255)

// Background over the whole client rectangle; the logo, when there is one, at its
// own size with its top-left corner at (x, y).
void PaintBitmapDialog(CDC& dc, const CRect& client, HBITMAP background, CBitmap* logo, int x, int y);

// Moves a control to (x, y) keeping its size, and repaints it.
void MoveKeepingSize(CWnd& control, int x, int y);

// The close mark's place: dx from the right edge of client, dy below its top.
void MoveToTopRight(CWnd& control, const CRect& client, int dx, int dy);

#endif
