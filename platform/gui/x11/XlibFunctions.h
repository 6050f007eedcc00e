// The Xlib and RandR functions the X11 backend calls, looked up when the first
// window needs a display: a host that shows nothing never loads them.
#ifndef KELD_GUI_X11_XLIBFUNCTIONS_H
#define KELD_GUI_X11_XLIBFUNCTIONS_H

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#define KELD_XLIB_FUNCTIONS(X)   \
  X(XAllocClassHint)             \
  X(XAllocSizeHints)             \
  X(XAllocWMHints)               \
  X(XBell)                       \
  X(XChangeProperty)             \
  X(XCloseDisplay)               \
  X(XCreateFontCursor)           \
  X(XCreateGC)                   \
  X(XCreateImage)                \
  X(XCreateWindow)               \
  X(XDefineCursor)               \
  X(XDestroyWindow)              \
  X(XFlush)                      \
  X(XFree)                       \
  X(XFreeCursor)                 \
  X(XFreeGC)                     \
  X(XGetSelectionOwner)          \
  X(XGrabPointer)                \
  X(XInternAtom)                 \
  X(XLookupKeysym)               \
  X(XMapRaised)                  \
  X(XMoveResizeWindow)           \
  X(XNextEvent)                  \
  X(XOpenDisplay)                \
  X(XPending)                    \
  X(XPutImage)                   \
  X(XQueryPointer)               \
  X(XRaiseWindow)                \
  X(XResourceManagerString)      \
  X(XSetClassHint)               \
  X(XSetErrorHandler)            \
  X(XSetInputFocus)              \
  X(XSetTransientForHint)        \
  X(XSetWMHints)                 \
  X(XSetWMNormalHints)           \
  X(XSetWMProtocols)             \
  X(XStoreName)                  \
  X(XUngrabPointer)              \
  X(XUnmapWindow)                \
  X(XrmDestroyDatabase)          \
  X(XrmGetResource)              \
  X(XrmGetStringDatabase)        \
  X(XrmInitialize)

#define KELD_XRANDR_FUNCTIONS(X) \
  X(XRRFreeMonitors)        \
  X(XRRGetMonitors)         \
  X(XRRQueryExtension)      \
  X(XRRQueryVersion)

namespace keld::gui {

#define KELD_X11_SLOT(name) decltype(&::name) name = nullptr;
struct XlibFunctionTable {
  KELD_XLIB_FUNCTIONS(KELD_X11_SLOT)
};
struct XrandrFunctionTable {
  KELD_XRANDR_FUNCTIONS(KELD_X11_SLOT)
};
#undef KELD_X11_SLOT

extern XlibFunctionTable g_xlib;
extern XrandrFunctionTable g_xrandr;

// Loads Xlib the first time; false (reported once) when it cannot be used.
bool XlibLoaded();
// RandR only lists the monitors: without it the screen is one monitor.
bool XrandrLoaded();

}  // namespace keld::gui

#endif
