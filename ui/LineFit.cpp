/*
 * Squeezes an over-long text control into a horizontal span by moving it, then shrinking its font
 * a pixel at a time, then wrapping, where each stage is used only if the one before is not enough.
 */
#include "ui/LineFit.h"

#include <algorithm>
#include <cstdlib>

namespace {
CRect InParent(CWnd& control) {
  CRect r;
  control.GetWindowRect(&r);
  if (CWnd* parent = control.GetParent()) parent->ScreenToClient(&r);
  return r;
}
}  // namespace

int KeepLineWhole(CTextStatic& line, int minLeft, int maxRight) {
  if (!line.m_hWnd) return minLeft;
  CRect r = InParent(line);
  if (r.right <= maxRight) return r.left;
  LOGFONTA lf{};
  if (line.m_font.m_hObject) line.m_font.GetLogFont(&lf);
  // The height may be negative or positive, so each step moves it towards zero: -12 becomes -11,
  // then -10, where the loop ends.
  while (r.Width() > maxRight - minLeft && std::abs(lf.lfHeight) > kSmallestLinePixels) {
    lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight + 1 : lf.lfHeight - 1;
    line.m_font.DeleteObject();
    line.m_font.CreateFontIndirect(&lf);
    line.SetFont(&line.m_font, TRUE);
    FitStaticToText(line, line.m_font);
    r = InParent(line);
  }
  if (r.Width() > maxRight - minLeft) {
    // Still too long: the static breaks its text at blanks onto as many lines
    // as it needs.
    CString text;
    line.GetWindowText(text);
    CRect wrapped(0, 0, maxRight - minLeft, 0);
    CClientDC dc(&line);
    CFont* old = dc.SelectObject(&line.m_font);
    dc.DrawText(text, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    dc.SelectObject(old);
    r.right = r.left + maxRight - minLeft;
    r.bottom = r.top + std::max(static_cast<int>(r.Height()), static_cast<int>(wrapped.Height()));
  }
  int left = std::max(minLeft, maxRight - static_cast<int>(r.Width()));
  line.MoveWindow(left, r.top, r.Width(), r.Height(), TRUE);
  return left;
}
