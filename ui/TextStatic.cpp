/*
 * Holds a static's colours and font and supplies the text colour each time the control asks how to
 * paint.
 */
#include "ui/TextStatic.h"

// Black until the dialog sets a colour; every dialog sets one before it shows.
CTextStatic::CTextStatic() : m_clrText(RGB(0, 0, 0)), m_clrBack(GetSysColor(COLOR_BTNFACE)) {}

void CTextStatic::SetTextColors(COLORREF text, COLORREF back) {
  m_clrText = text;
  m_clrBack = back == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_BTNFACE) : back;
  if (m_hWnd) Invalidate(TRUE);
}

void CTextStatic::SetTextFont(CString face, int points, int weight, bool fit) {
  if (!m_hWnd) return;
  LOGFONTA lf = LinkLogFont(*this, face, points, weight);
  // The old font must be released before m_font can take a new one.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  SetFont(&m_font, TRUE);
  if (fit) FitStaticToText(*this, m_font);
}

HBRUSH CTextStatic::CtlColor(CDC* dc, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_clrText);
  // The null brush fills nothing, so the picture stays visible; m_clrBack plays no part here.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}
