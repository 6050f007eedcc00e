/*
 * Keeps one function table and one on-demand library for each of Xlib and RandR; a library gets
 * the Fill function that writes its table.
 */
#include "platform/gui/x11/XlibFunctions.h"

#include "platform/classlib/LibraryLoader.h"

namespace keld::gui {

XlibFunctionTable g_xlib;
XrandrFunctionTable g_xrandr;

namespace {
void FillXlib(ProcFinder& find) { KELD_XLIB_FUNCTIONS(KELD_FIND_PROC, g_xlib) }
void FillXrandr(ProcFinder& find) { KELD_XRANDR_FUNCTIONS(KELD_FIND_PROC, g_xrandr) }

// The sonames of the libraries the build was configured against.
OnDemandLibrary& Xlib() {
  static OnDemandLibrary library(KELD_X11_SONAME, FillXlib);
  return library;
}
OnDemandLibrary& Xrandr() {
  static OnDemandLibrary library(KELD_XRANDR_SONAME, FillXrandr);
  return library;
}
}  // namespace

bool XlibLoaded() { return Xlib().Load(); }
// Xlib comes first: when it fails, RandR is not tried at all.
bool XrandrLoaded() { return XlibLoaded() && Xrandr().Load(); }

}  // namespace keld::gui
