// Device contexts of a window's client area outside of painting, on every window
// system.
#include "platform/gui/Wnd.h"

CDC* CWnd::GetDC() {
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return nullptr;
  CDC* wrapper = new CDC;
  wrapper->m_hDC = dc;
  return wrapper;
}

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  ::ReleaseDC(m_hWnd, dc->m_hDC);
  dc->m_hDC = nullptr;
  delete dc;
  return 1;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
}
