/*
 * Draws a bitmap window's background and logo and positions its controls, as free functions that
 * keep no state between calls. Everything needed is passed in, and neither bitmap is deleted here.
 */
#include "ui/BitmapDialogPaint.h"

#include "platform/gui/Wnd.h"

void PaintBitmapDialog(CDC& dc, const CRect& client, HBITMAP background, CBitmap* logo, int x, int y) {
  if (background) {
    BITMAP bm{};
    GetObjectA(background, sizeof(bm), &bm);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(background));
    dc.StretchBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, bm.bmWidth,
                  bm.bmHeight, SRCCOPY);
    // Puts the original bitmap back so that the caller's background is no longer held by a DC and
    // can be deleted.
    memory.SelectObject(old);
  }
  // A missing logo, or one with no bitmap loaded, leaves just the background.
  if (!logo || !logo->GetSafeHandle()) return;
  BITMAP lb{};
  logo->GetBitmap(&lb);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(logo);
  int oldMode = dc.SetStretchBltMode(HALFTONE);
  memory.SetStretchBltMode(HALFTONE);
  dc.TransparentBlt(x, y, lb.bmWidth, lb.bmHeight, &memory, 0, 0, lb.bmWidth, lb.bmHeight, KELD_LOGO_KEY_COLOR);
  dc.SetStretchBltMode(oldMode);
  memory.SelectObject(old);
}

void MoveKeepingSize(CWnd& control, int x, int y) {
  CRect r;
  control.GetClientRect(&r);
  control.MoveWindow(x, y, r.Width(), r.Height(), TRUE);
}

// With client.right 500, a control 16 wide and dx 8, x becomes 476.
void MoveToTopRight(CWnd& control, const CRect& client, int dx, int dy) {
  CRect r;
  control.GetClientRect(&r);
  MoveKeepingSize(control, client.right - r.Width() - dx, client.top + dy);
}
