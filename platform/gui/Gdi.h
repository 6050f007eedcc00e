// The class library's GDI objects and device contexts over the handles of WinGdi.h.
#ifndef KELD_GUI_GDI_H
#define KELD_GUI_GDI_H

#include "platform/gui/WinGdi.h"

#include <OstrelKeld/classlib/Object.h>
#include <OstrelKeld/classlib/String.h>

class CWnd;

// Owns the one handle in m_hDC: the destructor deletes whatever is still attached, so a handle
// that belongs to someone else has to be taken out with Detach first. Copying is deleted because
// two wrappers of one handle would both delete it.
class CDC : public CObject {
public:
  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  static CDC* FromHandle(HDC dc);

  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // Unlike the typed overloads, this one passes a null object on to GDI and returns the previous
  // object as a raw handle, with no wrapper.
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  CFont* GetCurrentFont() const;
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  // The length is passed on as given, so the text need not end at a terminator.
  CSize GetTextExtent(const char* text, int length) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
  BOOL TextOut(int x, int y, const CString& text) {
    return ::TextOutA(m_hDC, x, y, text.GetString(), text.GetLength());
  }
  int DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text.GetString(), text.GetLength(), rect, format);
  }
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // The source is dereferenced for its handle without a test, so it must not be null; the same
  // holds for BitBlt and TransparentBlt.
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                  int srcHeight, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, src->m_hDC, srcX, srcY, srcWidth, srcHeight, rop);
  }
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, src->m_hDC, srcX, srcY, rop);
  }
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                      int srcHeight, UINT transparentColor) {
    return ::TransparentBlt(m_hDC, x, y, width, height, src->m_hDC, srcX, srcY, srcWidth, srcHeight,
                            transparentColor);
  }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

  // Null while nothing is attached. Assigning it directly bypasses the test in Attach that keeps a
  // held handle from being overwritten.
  HDC m_hDC = nullptr;
};

// The device context of WM_PAINT (BeginPaint/EndPaint).
class CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* wnd);
  // Runs before ~CDC, which deletes any handle still in m_hDC; a handle given back here must be
  // out of m_hDC by then.
  ~CPaintDC() override;

private:
  // Kept because EndPaint takes the window as well as the paint data.
  HWND m_hWnd;
};

// A device context on a window's client area outside of painting.
class CClientDC : public CDC {
public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

private:
  HWND m_hWnd;
};

#endif
