// The class library's GDI objects (fonts, bitmaps, brushes) and the handle types
// under them. A host receives a CBitmap from the library and deletes it.
#ifndef KELD_GUI_GDIOBJECT_H
#define KELD_GUI_GDIOBJECT_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/Object.h>
#include <OstrelKeld/classlib/WinTypes.h>

// On Windows the SDK declares these (WinTypes.h includes <windows.h>).
#ifndef _WIN32
struct HDC__;
typedef HDC__* HDC;
struct HFONT__;
typedef HFONT__* HFONT;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;
typedef void* HGDIOBJ;

#define LF_FACESIZE 32

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA LOGFONT;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
#endif

class AFX_EXT_CLASS CGdiObject : public CObject {
public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, void* buffer) const;

  HGDIOBJ m_hObject = nullptr;
};

class AFX_EXT_CLASS CFont : public CGdiObject {
public:
  BOOL CreateFontIndirect(const LOGFONTA* logFont);
  int GetLogFont(LOGFONTA* logFont) const { return GetObject(sizeof(LOGFONTA), logFont); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  // A temporary wrapper of a handle the caller does not own.
  static CFont* FromHandle(HFONT font);
};

class AFX_EXT_CLASS CBitmap : public CGdiObject {
public:
  // From the resources of the module whose resource context is current.
  BOOL LoadBitmap(UINT resourceId);
  BOOL CreateBitmap24(int width, int height);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap);
};

class AFX_EXT_CLASS CBrush : public CGdiObject {
public:
  CBrush() = default;
  explicit CBrush(COLORREF color);
  BOOL CreateSolidBrush(COLORREF color);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

#endif
