// The dialog base units of a font, measured the same way on every window system.
#include "platform/gui/Dialog.h"

#include "platform/gui/GdiInternal.h"

CSize DialogBaseUnitsOf(HFONT font, int dpi) {
  HDC dc = keld::gui::CreateMeasuringDC(dpi);
  HGDIOBJ old = SelectObject(dc, font);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, kLetters, 52, &s);
  SelectObject(dc, old);
  DeleteDC(dc);
  return CSize((s.cx / 26 + 1) / 2, s.cy);
}

