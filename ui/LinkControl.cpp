/*
 * Keeps the state behind a static drawn as a link: two fonts differing only in underline, a colour
 * pair, the hover flag and an owned hand cursor. PreSubclassWindow builds the fonts once a window
 * is attached, and the setters later swap them. StartHover raises the flag that CurrentTextColor
 * reads at the next paint. Nothing here lowers it again; that is left to derived classes, as
 * CLinkButton::MouseLeft does.
 */
#include "ui/LinkControl.h"

#include "platform/gui/Accessibility.h"

namespace {

// A copy of the desktop's own hand (the cursor font's), so that the control owns
// it; null when there is none.
HCURSOR LoadHandCursor() {
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  return hand ? CopyIcon(hand) : nullptr;
}

}  // namespace

CLinkControl::CLinkControl()
    : m_clrLink(RGB(0, 0, 238)),
      m_clrHover(RGB(255, 0, 0)),
      m_clrBack(GetSysColor(COLOR_BTNFACE)),
      m_bHover(false),
      m_nUnderlineMode(umAlways),
      m_hHandCursor(nullptr) {}

CLinkControl::~CLinkControl() {
  // The window goes first, while the font members it may be showing still exist; they are
  // destroyed after this body.
  if (m_hWnd) DestroyWindow();
  if (m_hHandCursor) DestroyCursor(m_hHandCursor);
}

void CLinkControl::PreSubclassWindow() {
  ModifyStyle(0, SS_NOTIFY);
  // A command drawn as a link; CHyperLink, which opens a page, is a link.
  SetAccessibleRole(m_hWnd, AccessibleRole::PushButton);
  // WM_GETFONT gives null while the control uses the system font, hence the stock fallbacks.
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
  // A hand set before the window was attached is kept.
  if (!m_hHandCursor) m_hHandCursor = LoadHandCursor();
  SetFont(m_nUnderlineMode == umAlways ? &m_fontUnderlined : &m_fontPlain);
  CStatic::PreSubclassWindow();
}

COLORREF CLinkControl::CurrentTextColor() const { return m_bHover ? m_clrHover : m_clrLink; }

void CLinkControl::SetColors(COLORREF link, COLORREF hover, COLORREF back) {
  m_clrLink = link;
  // -1 is 0xFFFFFFFF, which RGB() cannot produce because its top byte is zero, so it cannot clash
  // with a real colour.
  m_clrHover = hover == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_HIGHLIGHT) : hover;
  m_clrBack = back == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_BTNFACE) : back;
  if (m_hWnd) Invalidate();
}

void CLinkControl::SetFontFace(const char* face, int points, int weight) {
  LOGFONTA lf = LinkLogFont(*this, face, points, weight);
  m_fontPlain.DeleteObject();
  m_fontPlain.CreateFontIndirect(&lf);
  SetFont(&m_fontPlain);
  lf.lfUnderline = TRUE;
  m_fontUnderlined.DeleteObject();
  m_fontUnderlined.CreateFontIndirect(&lf);
  SetFont(m_nUnderlineMode == umAlways ? &m_fontUnderlined : &m_fontPlain);
}

void CLinkControl::SetUnderlineMode(UnderlineMode mode) {
  if (mode == m_nUnderlineMode) return;
  // Without a window only the mode is stored, and PreSubclassWindow picks the font from it later.
  if (m_hWnd) {
    SetFont(mode == umAlways ? &m_fontUnderlined : &m_fontPlain);
    Invalidate();
  }
  m_nUnderlineMode = mode;
}

void CLinkControl::SetHandCursor(HCURSOR cursor) {
  // Passing the handle already held must not destroy it, as it stays in use.
  if (m_hHandCursor && m_hHandCursor != cursor) DestroyCursor(m_hHandCursor);
  m_hHandCursor = cursor ? cursor : LoadHandCursor();
}

bool CLinkControl::StartHover() {
  if (m_bHover) return false;
  // Set before the repaint is requested, so that CtlColor picks the hover colour.
  m_bHover = true;
  if (m_nUnderlineMode == umOnHover) SetFont(&m_fontUnderlined);
  Invalidate();
  return true;
}

HBRUSH CLinkControl::CtlColor(CDC* dc, UINT) {
  // Drawn over what the parent painted.
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(CurrentTextColor());
  // The null brush fills nothing, so the parent's picture stays visible behind the text.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL CLinkControl::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_hHandCursor) return FALSE;
  ::SetCursor(m_hHandCursor);
  return TRUE;
}

// Reports the background as erased without touching it; pixels drawn earlier, such as an
// underline, stay until the parent repaints that area.
BOOL CLinkControl::OnEraseBkgnd(CDC*) { return TRUE; }
