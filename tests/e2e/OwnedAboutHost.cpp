// A host of its own, built as hosts are (the installed headers, the shared
// library), that shows the about box owned by an X11 window it made itself. It
// prints that window's id, then blocks in the about box until it is closed.
#include <OstrelKeld/OstrelKeld.h>

#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 3;
  // Off the screen's middle, so that a box centred over it and one centred on the
  // screen stand apart.
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 340, 250, 320, 200, 0, 0, 0);
  XStoreName(display, window, "Host Window");
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);

  CKeldModule module;
  if (!module.KeldInit("Brakvell", nullptr)) return 1;
  module.AboutBox(false, KeldWndFromHandle(KeldHwndFromX11Window(window)));
  module.Close();
  XCloseDisplay(display);
  return 0;
}
