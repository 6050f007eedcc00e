#include "ui/BitmapDialog.h"

CBitmapDialog::CBitmapDialog(UINT templateId, CWnd* parent, CBitmap* logo)
    : CDialog(templateId, parent),
      m_hBackground(nullptr),
      m_pAppBitmap(logo),
      m_bDragging(false),
      m_ptDragOffset(0, 0),
      m_bLaidOut(false) {}

// Only the background is deleted; the logo belongs to the caller.
CBitmapDialog::~CBitmapDialog() {
  if (m_hBackground) DeleteObject(m_hBackground);
}

void CBitmapDialog::PaintOver(CDC&) {}

void CBitmapDialog::OnOK() { OnCancel(); }

void CBitmapDialog::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!m_bLaidOut) {
    // Set before the call, so a paint that arrives while the controls are being moved does not lay
    // them out again.
    m_bLaidOut = true;
    LayOutControls(&dc, client);
  }
  PaintBackgroundAndLogo(dc, client, LogoPosition(dc, client));
  PaintOver(dc);
}

void CBitmapDialog::PaintBackgroundAndLogo(CDC& dc, const CRect& client, CPoint logoAt) {
  if (m_hBackground) {
    BITMAP bm{};
    GetObjectA(m_hBackground, sizeof(bm), &bm);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(m_hBackground));
    dc.StretchBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, bm.bmWidth,
                  bm.bmHeight, SRCCOPY);
    // The old bitmap goes back before the memory DC is destroyed, because GDI will not delete a
    // bitmap that is still selected into a DC.
    memory.SelectObject(old);
  }
  if (!m_pAppBitmap || !m_pAppBitmap->GetSafeHandle()) return;
  BITMAP lb{};
  m_pAppBitmap->GetBitmap(&lb);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(m_pAppBitmap);
  int oldMode = dc.SetStretchBltMode(HALFTONE);
  memory.SetStretchBltMode(HALFTONE);
  dc.TransparentBlt(logoAt.x, logoAt.y, lb.bmWidth, lb.bmHeight, &memory, 0, 0, lb.bmWidth, lb.bmHeight,
                    KELD_LOGO_KEY_COLOR);
  dc.SetStretchBltMode(oldMode);
  memory.SelectObject(old);
}

void CBitmapDialog::OnRButtonUp(UINT, CPoint) {
  Default();
  // Posted rather than sent, so this handler has returned before the window closes.
  PostMessage(WM_CLOSE);
}

void CBitmapDialog::OnLButtonDown(UINT, CPoint point) {
  // Capture keeps the moves and the release coming here when the pointer leaves the window.
  SetCapture();
  m_bDragging = true;
  m_ptDragOffset = point;
}

void CBitmapDialog::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging || !m_hWnd) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  // Keeps the grabbed point under the pointer: pressed at (40, 10) and now at screen (300, 200),
  // the window goes to (260, 190).
  SetWindowPos(nullptr, screen.x - m_ptDragOffset.x, screen.y - m_ptDragOffset.y, 0, 0,
               SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CBitmapDialog::OnLButtonUp(UINT, CPoint) {
  ReleaseCapture();
  m_bDragging = false;
}

void CBitmapDialog::MoveKeepingSize(CWnd& control, int x, int y) {
  CRect r;
  control.GetClientRect(&r);
  control.MoveWindow(x, y, r.Width(), r.Height(), TRUE);
}

void CBitmapDialog::MoveToTopRight(CWnd& control, const CRect& client, int dx, int dy) {
  CRect r;
  control.GetClientRect(&r);
  MoveKeepingSize(control, client.right - r.Width() - dx, client.top + dy);
}
