/// @file
/// The class library's GDI objects (fonts, bitmaps, brushes) and the handle types
/// under them. A host receives a CBitmap from the library and deletes it. Use an
/// object on the thread that calls KeldInit (the drawing state is process-wide).
#ifndef KELD_GUI_GDIOBJECT_H
#define KELD_GUI_GDIOBJECT_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/Object.h>
#include <OstrelKeld/classlib/WinTypes.h>

// On Windows the SDK declares these (WinTypes.h includes <windows.h>).
#ifndef _WIN32
/// @name The SDK's GDI handle types
//@{
/// As the Windows SDK declares the handle of this name.
typedef struct HDC__* HDC;
typedef struct HFONT__* HFONT;
typedef struct HBITMAP__* HBITMAP;
typedef struct HBRUSH__* HBRUSH;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef void* HGDIOBJ;
//@}

/// The size of LOGFONTA::lfFaceName, with its NUL.
#define LF_FACESIZE 32

/// A font's description, as the SDK declares it.
struct LOGFONTA {
  /// @name Fields, as the SDK names them
  //@{
  /// As in the SDK's LOGFONTA.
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
  //@}
};
/// The ANSI font description.
typedef LOGFONTA LOGFONT;

/// A bitmap's description, as the SDK declares it.
struct BITMAP {
  /// @name Fields, as the SDK names them
  //@{
  /// As in the SDK's BITMAP.
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
  //@}
};
#endif

/// A GDI object that owns its handle.
class AFX_EXT_CLASS CGdiObject : public CObject {
public:
  /// Without a handle.
  CGdiObject() = default;
  /// Deletes the handle it owns.
  ~CGdiObject() override;
  /// Not copyable: it owns its handle.
  CGdiObject(const CGdiObject&) = delete;
  /// Not copyable.
  CGdiObject& operator=(const CGdiObject&) = delete;

  /// The handle, or null.
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  /// Takes ownership of object; FALSE (and nothing taken) for null or when it
  /// has a handle already.
  BOOL Attach(HGDIOBJ object);
  /// Gives up the handle, now the caller's, and returns it (null when none).
  HGDIOBJ Detach();
  /// Deletes the handle; FALSE when there is none.
  BOOL DeleteObject();
  /// Fills buffer (size bytes) with the object's description; the bytes written,
  /// 0 on failure.
  int GetObject(int size, void* buffer) const;

  /// The handle owned, or null.
  HGDIOBJ m_hObject = nullptr;
};

/// A font.
class AFX_EXT_CLASS CFont : public CGdiObject {
public:
  /// Makes the font logFont describes; FALSE when it cannot, or when it has one.
  BOOL CreateFontIndirect(const LOGFONTA* logFont);
  /// Fills logFont with the font's description; the bytes written, 0 on failure.
  int GetLogFont(LOGFONTA* logFont) const { return GetObject(sizeof(LOGFONTA), logFont); }
  /// The handle, or null.
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  /// A wrapper of a handle the caller does not own, kept and freed with the
  /// handle; never delete it. Null for null.
  static CFont* FromHandle(HFONT font);
};

/// A bitmap.
class AFX_EXT_CLASS CBitmap : public CGdiObject {
public:
  /// Loads bitmap resourceId from the resources of the module whose resource
  /// context is current; FALSE when there is none, or it has a bitmap already.
  BOOL LoadBitmap(UINT resourceId);
  /// Makes a 24-bit bitmap of width by height pixels; FALSE when it cannot.
  BOOL CreateBitmap24(int width, int height);
  /// Fills bitmap with the size and format; the bytes written, 0 on failure.
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  /// The handle, or null.
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  /// A wrapper of a handle the caller does not own, kept and freed with the
  /// handle; never delete it.
  static CBitmap* FromHandle(HBITMAP bitmap);
};

/// A brush.
class AFX_EXT_CLASS CBrush : public CGdiObject {
public:
  /// Without a brush.
  CBrush() = default;
  /// A solid brush of color.
  explicit CBrush(COLORREF color);
  /// Makes a solid brush of color; FALSE when it cannot, or when it has one.
  BOOL CreateSolidBrush(COLORREF color);
  /// The handle, or null.
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

#endif
