// The class library's GDI objects and device contexts over the GDI functions, on
// every window system.
#include "platform/gui/Gdi.h"

#include <OstrelKeld/classlib/ModuleState.h>

CGdiObject::~CGdiObject() { DeleteObject(); }

int CGdiObject::GetObject(int size, void* buffer) const { return ::GetObjectA(m_hObject, size, buffer); }
BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont) { return Attach(::CreateFontIndirectA(logFont)); }
BOOL CBitmap::CreateBitmap24(int width, int height) { return Attach(::CreateBitmap24(width, height)); }
CBrush::CBrush(COLORREF color) { Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

// Takes ownership only if the object is empty and the handle is not null. The creation functions
// rely on this: a failed creation yields a null handle, which comes out as FALSE here. On FALSE
// the wrapper has not taken the handle.
BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object || m_hObject) return FALSE;
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Emptying the member first means that a second call, such as the destructor's after an explicit
  // delete, finds null and returns FALSE instead of deleting the handle twice.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

BOOL CBitmap::LoadBitmap(UINT resourceId) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceId))); }

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return FALSE;
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = nullptr;
  return h;
}

// A null dc is accepted and passed on as a null handle.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach runs before the call, so m_hDC is already null when the handle is deleted and the
  // destructor has nothing left to do.
  return ::DeleteDC(Detach());
}

// Returns the previously selected font as a wrapper from FromHandle, which a caller can select
// again to restore it. A null font selects nothing and returns null.
CFont* CDC::SelectObject(CFont* font) {
  if (!font) return nullptr;
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!bitmap) return nullptr;
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)));
}

CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObjectFont(m_hDC))); }

CSize CDC::GetTextExtent(const char* text, int length) const {
  // Starts at zero so that the result is defined even if measuring writes nothing.
  SIZE s{0, 0};
  ::GetTextExtentPoint32A(m_hDC, text, length, &s);
  return CSize(s);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (!rect) return;
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Turns a size into edges: x = 10 and cx = 5 give right = 15, and since FillRect leaves out the
  // right and bottom edges, columns 10 to 14 are filled.
  CRect r(x, y, x + cx, y + cy);
  FillSolidRect(&r, color);
}
