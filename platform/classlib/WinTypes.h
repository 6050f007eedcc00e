/// @file
/// The basic Windows types the class library's shapes are written in. On Windows
/// they are the SDK's own; elsewhere they are declared here with the SDK's sizes
/// (DWORD and LONG 32 bits, as on Windows, where long is 32 bits too).
#ifndef KELD_CLASSLIB_WINTYPES_H
#define KELD_CLASSLIB_WINTYPES_H

#ifdef _WIN32
// The library and its hosts are ANSI: the ...A functions, char strings.
#  ifdef UNICODE
#    error "OstrelKeld is built and used without UNICODE"
#  endif
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
// Only windows.h, so that a host's WIN32_LEAN_AND_MEAN holds (no OLE headers, no
// "interface" macro).
#  include <windows.h>
/// An OLE Automation date: days since 30 December 1899. The SDK declares it in
/// the OLE headers that WIN32_LEAN_AND_MEAN leaves out; the same declaration.
typedef double DATE;
// Win16 leftover: it would rename COleDateTime::GetCurrentTime to GetTickCount.
#  undef GetCurrentTime
#else
#include <cstdint>

#if defined(OSTRELKELD_BUILDING)
// The library's own code: the SDK's BOOL.
typedef int BOOL;
#else
/// A truth value: TRUE or FALSE. For hosts it is declared as <X11/Xmd.h> (which
/// many X11 extension headers include) declares it, so that the two may be
/// included in either order. The library's members return TRUE or FALSE only,
/// which an int and this type carry alike; a host that keeps other values in a
/// BOOL should use int.
typedef unsigned char BOOL;
#endif

/// @name The SDK's basic types, with the SDK's sizes
//@{
/// As the Windows SDK declares the type of this name.
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef std::int32_t LONG;
typedef std::int64_t LONGLONG;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LRESULT;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef DWORD COLORREF;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef char* LPTSTR;
typedef char TCHAR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef double DATE;
//@}

#ifndef TRUE
/// BOOL true.
#  define TRUE 1
#endif
#ifndef FALSE
/// BOOL false.
#  define FALSE 0
#endif

/// A module handle: an address inside the module it names; null names the host
/// program's executable.
typedef struct HINSTANCE__* HINSTANCE;
/// The same as HINSTANCE.
typedef HINSTANCE HMODULE;

/// A window handle.
typedef struct HWND__* HWND;

/// The longest path the SDK's fixed buffers hold, with its NUL.
#define MAX_PATH 260

/// The COLORREF of red, green and blue, 0 to 255 each.
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
/// The red of a COLORREF.
#define GetRValue(rgb) ((BYTE)(rgb))
/// The green of a COLORREF.
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
/// The blue of a COLORREF.
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

#endif  // _WIN32

#endif
