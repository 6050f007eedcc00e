/// @file
/// A host's own window as the owner of the library's windows: what a host passes
/// as the parent of CKeldModule::AboutBox so that the about box and the splash
/// belong to its window (kept above it, and on X11 transient for it).
#ifndef KELD_GUI_HOSTWINDOW_H
#define KELD_GUI_HOSTWINDOW_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

class CWnd;

/// The window object of the top-level window hwnd, as the class library's
/// CWnd::FromHandle gives it: the object attached to the window, else a
/// temporary one that lives as long as the window. On Windows hwnd is any
/// window of the host's; on Linux a handle from KeldHwndFromX11Window. Null for
/// a null or unknown handle. Any time; no KeldInit needed.
AFX_EXT_API CWnd* KeldWndFromHandle(HWND hwnd);

#if !defined(_WIN32)
/// Linux: the handle of a host's own X11 top-level window, given by its Window
/// id (XID) on the display the library uses ($DISPLAY). The library names it as
/// the owner of its windows and opens them centred over it where it is shown; it
/// never draws, moves, maps or destroys it.
/// The same id gives the same handle for the life of the process; null for 0.
AFX_EXT_API HWND KeldHwndFromX11Window(unsigned long window);
#endif

#endif
