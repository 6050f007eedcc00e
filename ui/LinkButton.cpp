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
  HFONT current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!current) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (!current) current = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  LOGFONTA lf{};
  GetObjectA(current, sizeof(lf), &lf);
  m_fontPlain.DeleteObject();
  m_fontPlain.CreateFontIndirect(&lf);
  lf.lfUnderline = TRUE;
  m_fontUnderlined.DeleteObject();
  m_fontUnderlined.CreateFontIndirect(&lf);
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
  LOGFONTA lf = LinkLogFont(*this, face, points, weight);
  m_fontPlain.DeleteObject();
  m_fontPlain.CreateFontIndirect(&lf);
  SetFont(&m_fontPlain);
  lf.lfUnderline = TRUE;
  m_fontUnderlined.DeleteObject();
  m_fontUnderlined.CreateFontIndirect(&lf);
  SetFont(m_nUnderlineMode == umAlways ? &m_fontUnderlined : &m_fontPlain);
}

void CLinkButton::SetUnderlineMode(UnderlineMode mode) {
  if (mode == m_nUnderlineMode) return;
  if (m_hWnd) {
    SetFont(mode == umAlways ? &m_fontUnderlined : &m_fontPlain);
    Invalidate();
  }
  m_nUnderlineMode = mode;
}

void CLinkButton::SetHandCursor(HCURSOR cursor) {
  if (m_hHandCursor && m_hHandCursor != cursor) DestroyCursor(m_hHandCursor);
  m_hHandCursor = cursor ? cursor : LoadHandCursor();
}

HBRUSH CLinkButton::CtlColor(CDC* dc, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(CurrentTextColor());
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL CLinkButton::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_hHandCursor) return FALSE;
  ::SetCursor(m_hHandCursor);
  return TRUE;
}

void CLinkButton::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bHover) {
    m_bHover = true;
    if (m_nUnderlineMode == umOnHover) SetFont(&m_fontUnderlined);
    Invalidate();
  }
  CStatic::OnMouseMove(flags, point);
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
