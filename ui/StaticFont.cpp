/*
 * Measures a control's window text in a given font and resizes the control to it, and builds a
 * font description whose height suits the control's resolution. CTextStatic uses them in that
 * dependency: description, font, then fit.
 */
#include "ui/StaticFont.h"

#include <cstring>

void FitStaticToText(CWnd& control, CFont& font) {
  if (!control.m_hWnd || !font.m_hObject) return;
  CRect wr;
  control.GetWindowRect(&wr);
  CRect cr;
  control.GetClientRect(&cr);
  control.ClientToScreen(&cr);
  CWnd* parent = (control.GetStyle() & WS_CHILD) ? control.GetParent() : nullptr;
  if (parent) {
    parent->ScreenToClient(&wr);
    parent->ScreenToClient(&cr);
  }
  CString text;
  control.GetWindowText(text);
  CDC* dc = control.GetDC();
  if (!dc) return;
  CFont* old = dc->SelectObject(&font);
  CSize extent = dc->GetTextExtent(text);
  dc->SelectObject(old);
  control.ReleaseDC(dc);
  // The extent covers the text alone, so borders are added back: a window 104 wide around a client
  // area of 100 adds 4.
  extent.cx += wr.Width() - cr.Width();
  extent.cy += wr.Height() - cr.Height();

  DWORD style = control.GetStyle();
  if (style & SS_CENTERIMAGE) {
    int d = (wr.Height() - extent.cy) / 2;
    wr.top += d;
    wr.bottom -= d;
  } else {
    wr.bottom = wr.top + extent.cy;
  }
  if (style & SS_CENTER) {
    int d = (wr.Width() - extent.cx) / 2;
    wr.left += d;
    wr.right -= d;
  } else if (style & SS_RIGHT) {
    wr.left = wr.right - extent.cx;
  } else {
    wr.right = wr.left + extent.cx;
  }
  control.SetWindowPos(nullptr, wr.left, wr.top, wr.Width(), wr.Height(), SWP_NOZORDER);
}

LOGFONTA LinkLogFont(CWnd& control, const char* face, int points, int weight) {
  LOGFONTA lf{};
  CDC* dc = control.GetDC();
  int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  if (dc) control.ReleaseDC(dc);
  // A negative height asks for character height, not cell height: 10 points at 96 dpi gives -13.
  lf.lfHeight = -MulDiv(points, dpi, 72);
  lf.lfWeight = weight;
  // The zeroed structure keeps a terminator after a cut-off name.
  std::strncpy(lf.lfFaceName, face ? face : "", LF_FACESIZE - 1);
  return lf;
}
