// Device contexts of windows: a window's own, and the paint cycle's.
#include "platform/gui/WndInternal.h"

using namespace keld::gui;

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

// ---- Device contexts of windows ----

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

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
}
