// The device context of the paint cycle: BeginPaint and EndPaint.
#include "platform/gui/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  PAINTSTRUCT paint{};
  m_hDC = m_hWnd ? ::BeginPaint(m_hWnd, &paint) : nullptr;
}

CPaintDC::~CPaintDC() {
  // EndPaint needs only the DC of what BeginPaint filled in.
  if (m_hWnd && m_hDC) {
    PAINTSTRUCT paint{};
    paint.hdc = m_hDC;
    ::EndPaint(m_hWnd, &paint);
  }
  m_hDC = nullptr;
}
