// The basic Windows types the class library's shapes are written in. On Windows
// they are the SDK's own; elsewhere they are declared here with the SDK's sizes
// (DWORD and LONG 32 bits, as on Windows, where long is 32 bits too).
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
#  include <windows.h>
// DATE, which windows.h leaves out under WIN32_LEAN_AND_MEAN.
#  include <wtypes.h>
// Win16 leftover: it would rename COleDateTime::GetCurrentTime to GetTickCount.
#  undef GetCurrentTime
#else
#include <cstdint>

typedef int BOOL;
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

#ifndef TRUE
#  define TRUE 1
#endif
#ifndef FALSE
#  define FALSE 0
#endif

// A module handle is an address inside the module it names; null names the host
// program's executable.
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;

struct HWND__;
typedef HWND__* HWND;

#define MAX_PATH 260

#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

// The thread's last-error code, kept by the library as the system keeps it on
// Windows: a host reads why a call of the library failed, as it would there.
#include <OstrelKeld/classlib/AfxExport.h>
extern "C" {
AFX_EXT_API DWORD GetLastError();
AFX_EXT_API void SetLastError(DWORD code);
}

#endif  // _WIN32

#endif
