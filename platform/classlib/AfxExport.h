/// @file
/// Export macro of the library's public classes, as AFX_EXT_CLASS marks the classes of
/// an extension library. The build hides everything else.
#ifndef KELD_CLASSLIB_AFXEXPORT_H
#define KELD_CLASSLIB_AFXEXPORT_H

#if defined(_WIN32)
#  if defined(OSTRELKELD_BUILDING)
#    define AFX_EXT_CLASS __declspec(dllexport)
#  else
#    define AFX_EXT_CLASS __declspec(dllimport)
#  endif
#else
/// Marks a class or function as part of the library's interface (exported by
/// the library, imported by hosts on Windows).
#  define AFX_EXT_CLASS __attribute__((visibility("default")))
#endif

/// The same mark for a function.
#define AFX_EXT_API AFX_EXT_CLASS

#endif
