// Export macro of the library's public classes, as AFX_EXT_CLASS marks the classes of
// an extension library. The build hides everything else.
#ifndef KELD_CLASSLIB_AFXEXPORT_H
#define KELD_CLASSLIB_AFXEXPORT_H

#if defined(_WIN32)
#  if defined(OSTRELKELD_BUILDING)
#    define AFX_EXT_CLASS __declspec(dllexport)
#  else
#    define AFX_EXT_CLASS __declspec(dllimport)
#  endif
#else
#  define AFX_EXT_CLASS __attribute__((visibility("default")))
#endif

#define AFX_EXT_API AFX_EXT_CLASS

#endif
