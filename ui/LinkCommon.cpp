/*
 * Helpers for link-styled controls that keep no state of their own: control, fonts, mode and
 * cursor are handed in by the caller. CreateLinkFonts or ApplyLinkFont makes the plain and
 * underlined pair first; StartLinkHover and ChangeUnderlineMode then give the control one of the
 * two, so the caller's fonts must live as long as the control shows them.
 */
#include "ui/LinkCommon.h"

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
  // Window size minus client size is what the borders take, so the text gets that much added in
  // each direction.
  extent.cx += wr.Width() - cr.Width();
  extent.cy += wr.Height() - cr.Height();

  DWORD style = control.GetStyle();
  if (style & SS_CENTERIMAGE) {
    // A window 20 high with text 14 high gives d = 3 and each edge moves in by 3; taller text
    // makes d negative and the window grows both ways.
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

HCURSOR LoadHandCursor() {
  // The desktop's own hand (the cursor font's), copied so that the control owns it.
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  return hand ? CopyIcon(hand) : nullptr;
}

LONG QueryClassesRootDefault(HKEY root, const char* subKey, char* value) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key);
  if (status == 0) {
    char data[MAX_PATH] = {0};
    LONG size = MAX_PATH;
    // If this read fails, value keeps its old content although the function still returns 0.
    if (RegQueryValueA(key, nullptr, data, &size) == 0) std::strcpy(value, data);
    RegCloseKey(key);
  }
  return status;
}

LOGFONTA LinkLogFont(CWnd& control, const char* face, int points, int weight) {
  LOGFONTA lf{};
  CDC* dc = control.GetDC();
  int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  if (dc) control.ReleaseDC(dc);
  // A negative height asks for character height rather than cell height: 9 points at 96 dpi give
  // -12.
  lf.lfHeight = -MulDiv(points, dpi, 72);
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face ? face : "", LF_FACESIZE - 1);
  return lf;
}

void CreateLinkFonts(CWnd& control, CFont& plain, CFont& underlined) {
  HFONT current = reinterpret_cast<HFONT>(control.SendMessage(WM_GETFONT));
  if (!current) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (!current) current = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  LOGFONTA lf{};
  // The description is copied out before plain is deleted, so the control may already be using
  // plain when this is called.
  GetObjectA(current, sizeof(lf), &lf);
  plain.DeleteObject();
  plain.CreateFontIndirect(&lf);
  lf.lfUnderline = TRUE;
  underlined.DeleteObject();
  underlined.CreateFontIndirect(&lf);
}

void ApplyLinkFont(CWnd& control, LOGFONTA lf, CFont& plain, CFont& underlined, UnderlineMode mode) {
  plain.DeleteObject();
  plain.CreateFontIndirect(&lf);
  control.SetFont(&plain);
  lf.lfUnderline = TRUE;
  underlined.DeleteObject();
  underlined.CreateFontIndirect(&lf);
  control.SetFont(mode == umAlways ? &underlined : &plain);
}

void ChangeUnderlineMode(CWnd& control, UnderlineMode& current, UnderlineMode mode, CFont& plain,
                         CFont& underlined) {
  if (mode == current) return;
  if (control.m_hWnd) {
    control.SetFont(mode == umAlways ? &underlined : &plain);
    control.Invalidate();
  }
  current = mode;
}

void ReplaceHandCursor(HCURSOR& held, HCURSOR cursor) {
  // Passing the handle already held must not destroy it, since the next line keeps it.
  if (held && held != cursor) DestroyCursor(held);
  held = cursor ? cursor : LoadHandCursor();
}

HBRUSH LinkCtlColor(CDC* dc, COLORREF text) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  // The null brush leaves the background unpainted, and as a stock object it needs no deleting.
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

BOOL SetLinkCursor(HCURSOR hand) {
  if (!hand) return FALSE;
  ::SetCursor(hand);
  return TRUE;
}

bool StartLinkHover(CWnd& control, bool& hover, UnderlineMode mode, CFont& underlined) {
  if (hover) return false;
  hover = true;
  // With umAlways the text is underlined already and with umNever it stays plain, so there the
  // hover shows in the colour alone.
  if (mode == umOnHover) control.SetFont(&underlined);
  control.Invalidate();
  return true;
}
