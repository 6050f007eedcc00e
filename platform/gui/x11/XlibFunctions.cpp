#include "platform/gui/x11/XlibFunctions.h"

#include "platform/classlib/LibraryLoader.h"

namespace keld::gui {

XlibFunctionTable g_xlib;
XrandrFunctionTable g_xrandr;

namespace {
void FillXlib(ProcFinder& find) {
#define KELD_X11_FIND(name) find(g_xlib.name, #name);
  KELD_XLIB_FUNCTIONS(KELD_X11_FIND)
#undef KELD_X11_FIND
}
void FillXrandr(ProcFinder& find) {
#define KELD_X11_FIND(name) find(g_xrandr.name, #name);
  KELD_XRANDR_FUNCTIONS(KELD_X11_FIND)
#undef KELD_X11_FIND
}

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
bool XrandrLoaded() { return XlibLoaded() && Xrandr().Load(); }

}  // namespace keld::gui
