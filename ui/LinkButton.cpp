#include "ui/LinkButton.h"

CLinkButton::CLinkButton()
    : m_clrLink(RGB(0, 0, 238)),
      m_clrHover(RGB(255, 0, 0)),
      m_clrBack(GetSysColor(COLOR_BTNFACE)),
      m_bHover(false),
      m_nUnderlineMode(umAlways),
      m_hHandCursor(nullptr) {}

CLinkButton::~CLinkButton() {
  if (m_hWnd) DestroyWindow();
  if (m_hHandCursor) DestroyCursor(m_hHandCursor);
}

void CLinkButton::PreSubclassWindow() {
  ModifyStyle(0, SS_NOTIFY);
  CreateLinkFonts(*this, m_fontPlain, m_fontUnderlined);
  if (!m_hHandCursor) m_hHandCursor = LoadHandCursor();
  SetFont(m_nUnderlineMode == umAlways ? &m_fontUnderlined : &m_fontPlain);
  CStatic::PreSubclassWindow();
}

void CLinkButton::SetLinkColors(COLORREF link, COLORREF hover, COLORREF back) {
  m_clrLink = link;
  m_clrHover = hover == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_HIGHLIGHT) : hover;
  m_clrBack = back == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_BTNFACE) : back;
  if (m_hWnd) Invalidate();
}

void CLinkButton::SetLinkFont(CString face, int points, int weight) {
  if (!m_hWnd) return;
  ApplyLinkFont(*this, LinkLogFont(*this, face, points, weight), m_fontPlain, m_fontUnderlined, m_nUnderlineMode);
}

void CLinkButton::SetUnderlineMode(UnderlineMode mode) {
  ChangeUnderlineMode(*this, m_nUnderlineMode, mode, m_fontPlain, m_fontUnderlined);
}

void CLinkButton::SetHandCursor(HCURSOR cursor) {
  ReplaceHandCursor(m_hHandCursor, cursor);
}

HBRUSH CLinkButton::CtlColor(CDC* dc, UINT) { return LinkCtlColor(dc, CurrentTextColor()); }

BOOL CLinkButton::OnSetCursor(CWnd*, UINT, UINT) { return SetLinkCursor(m_hHandCursor); }

void CLinkButton::OnMouseMove(UINT flags, CPoint point) {
  StartLinkHover(*this, m_bHover, m_nUnderlineMode, m_fontUnderlined);
  CStatic::OnMouseMove(flags, point);
}

// Also when the pointer leaves the window straight from the button, where the
// parent sees no move of its own.
void CLinkButton::OnMouseLeave() {
  MouseLeft(GetParent());
  CStatic::OnMouseLeave();
}

BOOL CLinkButton::OnEraseBkgnd(CDC*) { return TRUE; }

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
