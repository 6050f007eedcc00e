// The device context of the paint cycle.
#include "platform/gui/standin/WndInternal.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  if (IsWindow(m_hWnd) && m_hWnd->paintDC) {
    m_hDC = m_hWnd->paintDC;  // the paint cycle owns it
  } else {
    HDC dc = ::GetDC(m_hWnd);
    m_hDC = dc;
    m_hWnd = nullptr;  // ours to release
  }
}

CPaintDC::~CPaintDC() {
  if (!m_hWnd && m_hDC) ::DeleteDC(m_hDC);
  m_hDC = nullptr;
}

