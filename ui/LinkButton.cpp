#include "ui/LinkButton.h"

void CLinkButton::SetLinkColors(COLORREF link, COLORREF hover, COLORREF back) { SetColors(link, hover, back); }

void CLinkButton::SetLinkFont(CString face, int points, int weight) {
  if (!m_hWnd) return;
  SetFontFace(face, points, weight);
}

void CLinkButton::OnMouseMove(UINT flags, CPoint point) {
  StartHover();
  CStatic::OnMouseMove(flags, point);
}

// Also when the pointer leaves the window straight from the button, where the
// parent sees no move of its own.
void CLinkButton::OnMouseLeave() {
  MouseLeft(GetParent());
  CStatic::OnMouseLeave();
}

void CLinkButton::MouseLeft(CWnd* parent) {
  // Every move the parent sees calls this; only a button that was hovered has
  // anything to undo, and only its area of the parent needs a fresh background.
  if (!m_bHover) return;
  m_bHover = false;
  if (m_nUnderlineMode == umOnHover && m_hWnd) SetFont(&m_fontPlain);
  if (parent && m_hWnd) {
    CRect r;
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    parent->InvalidateRect(&r, TRUE);
  }
}
