// The Xlib and RandR functions the X11 backend calls, looked up when the first
// window needs a display: a host that shows nothing never loads them.
#ifndef KELD_GUI_X11_XLIBFUNCTIONS_H
#define KELD_GUI_X11_XLIBFUNCTIONS_H

#include "platform/classlib/LibraryLoader.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#define KELD_XLIB_FUNCTIONS(X, T)                        \
  X(T, XAllocClassHint)                                  \
  X(T, XAllocSizeHints)                                  \
  X(T, XAllocWMHints)                                    \
  X(T, XBell)                                            \
  X(T, XChangeProperty)                                  \
  X(T, XCloseDisplay)                                    \
  X(T, XCreateFontCursor)                                \
  X(T, XCreateGC)                                        \
  X(T, XCreateImage)                                     \
  X(T, XCreateWindow)                                    \
  X(T, XDefineCursor)                                    \
  X(T, XDestroyWindow)                                   \
  X(T, XFlush)                                           \
  X(T, XFree)                                            \
  X(T, XFreeCursor)                                      \
  X(T, XFreeGC)                                          \
  X(T, XGetSelectionOwner)                               \
  X(T, XGetWindowAttributes)                             \
  X(T, XGrabPointer)                                     \
  X(T, XInternAtom)                                      \
  X(T, XLookupKeysym)                                    \
  X(T, XMapRaised)                                       \
  X(T, XMoveResizeWindow)                                \
  X(T, XNextEvent)                                       \
  X(T, XOpenDisplay)                                     \
  X(T, XPending)                                         \
  X(T, XPutImage)                                        \
  X(T, XQueryPointer)                                    \
  X(T, XRaiseWindow)                                     \
  X(T, XResourceManagerString)                           \
  X(T, XSetClassHint)                                    \
  X(T, XSetErrorHandler)                                 \
  X(T, XSetInputFocus)                                   \
  X(T, XSetTransientForHint)                             \
  X(T, XSetWMHints)                                      \
  X(T, XSetWMNormalHints)                                \
  X(T, XSetWMProtocols)                                  \
  X(T, XStoreName)                                       \
  X(T, XTranslateCoordinates)                            \
  X(T, XUngrabPointer)                                   \
  X(T, XUnmapWindow)                                     \
  X(T, XrmDestroyDatabase)                               \
  X(T, XrmGetResource)                                   \
  X(T, XrmGetStringDatabase)                             \
  X(T, XrmInitialize)

#define KELD_XRANDR_FUNCTIONS(X, T)                      \
  X(T, XRRFreeMonitors)                                  \
  X(T, XRRGetMonitors)                                   \
  X(T, XRRQueryExtension)                                \
  X(T, XRRQueryVersion)

namespace keld::gui {

// One member for each name in the list. The declaring macro is handed _ where the filler passes a
// table, since no table exists yet at this point.
struct XlibFunctionTable {
  KELD_XLIB_FUNCTIONS(KELD_DECLARE_PROC, _)
};
struct XrandrFunctionTable {
  KELD_XRANDR_FUNCTIONS(KELD_DECLARE_PROC, _)
};

// Shared by the whole backend and filled through XlibLoaded, so a caller needs a true result from
// it before calling through a member.
extern XlibFunctionTable g_xlib;
// Has the same rule with XrandrLoaded, whose true result also means that Xlib is loaded.
extern XrandrFunctionTable g_xrandr;

// Loads Xlib the first time; false (reported once) when it cannot be used.
bool XlibLoaded();
// RandR only lists the monitors: without it the screen is one monitor.
bool XrandrLoaded();

}  // namespace keld::gui

#endif
