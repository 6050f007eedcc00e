// The X11 backend: windows the window manager manages (only tooltips bypass it),
// named and typed for it and for task switchers, the frame shown with XPutImage,
// pointer events and grabs, the hand cursor of the cursor font, the monitors from
// RandR and the screen's resolution from Xft.dpi.
#include "platform/gui/standin/Backend.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/cairo/CairoSurface.h"

#include "platform/gui/x11/AccessibilityStatus.h"
#include "platform/gui/x11/XlibCalls.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>
#include <time.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>
#include <unordered_map>

namespace keld::gui {

namespace {
int g_connections = 0;

std::uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}
}  // namespace

int X11ConnectionCount() { return g_connections; }

struct NativeWindow {
  Window window = 0;
  GC gc = nullptr;
  CRect rect;
  bool wantsFocus = false;  // to be given the keyboard once mapped, without a window manager
  bool reparented = false;  // in a window manager's frame
  int pendingMoves = 0;     // our moves whose ConfigureNotify has not come yet
  bool foreign = false;     // another program's window, known only as an owner
};

namespace {
// The decorations field of the Motif hints, which window managers read for a
// window without title bar and border.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kMotifDecorations = 1UL << 1;

// The program's name, for WM_CLASS: its instance name and its class capitalised.
std::string ProgramName() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "program";
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

class X11Backend : public Backend {
public:
  explicit X11Backend(Display* display) : m_display(display) {
    m_screen = DefaultScreen(display);
    m_visual = DefaultVisual(display, m_screen);
    m_depth = DefaultDepth(display, m_screen);
    m_dpi = 96;
    XrmInitialize();
    if (char* resources = XResourceManagerString(display)) {
      XrmDatabase db = XrmGetStringDatabase(resources);
      char* type = nullptr;
      XrmValue value;
      if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        double dpi = std::atof(value.addr);
        if (dpi >= 48 && dpi <= 480) m_dpi = static_cast<int>(std::lround(dpi));
      }
      if (db) XrmDestroyDatabase(db);
    }
    m_hand = XCreateFontCursor(display, XC_hand2);
    m_arrow = XCreateFontCursor(display, XC_left_ptr);
    m_deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    m_netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    m_utf8 = XInternAtom(display, "UTF8_STRING", False);
    m_windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    m_typeNormal = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    m_typeDialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    m_typeSplash = XInternAtom(display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    m_typeTooltip = XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
    m_motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    m_netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    m_netWmState = XInternAtom(display, "_NET_WM_STATE", False);
    m_stateSkipTaskbar = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    m_stateSkipPager = XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False);
    m_wmSelection = XInternAtom(display, ("WM_S" + std::to_string(m_screen)).c_str(), False);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    m_randr = XrandrLoaded() && XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
              (major > 1 || (major == 1 && minor >= 5));
  }

  ~X11Backend() override {
    XFreeCursor(m_display, m_hand);
    XFreeCursor(m_display, m_arrow);
    XCloseDisplay(m_display);
  }

  bool HasDisplay() const override { return true; }
  int Dpi() const override { return m_dpi; }
  CSize ScreenSize() const override {
    return CSize(DisplayWidth(m_display, m_screen), DisplayHeight(m_display, m_screen));
  }
  std::uint64_t NowMs() override { return MonotonicMs(); }

  // The monitors RandR reports (which also covers Xinerama setups), the primary
  // first; the whole screen when the server has no RandR 1.5.
  std::vector<CRect> Monitors() override {
    std::vector<CRect> out;
    int count = 0;
    if (m_randr) {
      XRRMonitorInfo* info = XRRGetMonitors(m_display, RootWindow(m_display, m_screen), True, &count);
      for (int i = 0; info && i < count; ++i) {
        CRect r(info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height);
        if (r.IsRectEmpty()) continue;
        if (info[i].primary) out.insert(out.begin(), r);
        else out.push_back(r);
      }
      if (info) XRRFreeMonitors(info);
    }
    if (out.empty()) out.push_back(CRect(CPoint(0, 0), ScreenSize()));
    return out;
  }

  NativeWindow* CreateNative(const NativeWindowInfo& info) override {
    auto* n = new NativeWindow;
    const CRect& r = info.rect;
    n->rect = r;
    XSetWindowAttributes attrs{};
    // Only a tooltip goes around the window manager; everything else is placed,
    // stacked and focused by it.
    attrs.override_redirect = info.kind == WindowKind::Tooltip ? True : False;
    attrs.background_pixel = BlackPixel(m_display, m_screen);
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       LeaveWindowMask | StructureNotifyMask;
    unsigned w = static_cast<unsigned>(std::max<LONG>(r.Width(), 1));
    unsigned h = static_cast<unsigned>(std::max<LONG>(r.Height(), 1));
    n->window = XCreateWindow(m_display, RootWindow(m_display, m_screen), r.left, r.top, w, h, 0, m_depth,
                              InputOutput, m_visual, CWOverrideRedirect | CWBackPixel | CWEventMask, &attrs);
    SetNativeTitle(n, info.title);
    SetNativeKind(n, info.kind);
    SetClientProcess(n->window);
    XSetWMProtocols(m_display, n->window, &m_deleteAtom, 1);
    SetSizeHints(n->window, r);
    XWMHints* hints = XAllocWMHints();
    if (hints) {
      hints->flags = InputHint | StateHint;
      hints->input = True;
      hints->initial_state = NormalState;
      XSetWMHints(m_display, n->window, hints);
      XFree(hints);
    }
    XClassHint* classHint = XAllocClassHint();
    if (classHint) {
      std::string name = ProgramName();
      std::string cls = name;
      if (!cls.empty()) cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
      classHint->res_name = name.data();
      classHint->res_class = cls.data();
      XSetClassHint(m_display, n->window, classHint);
      XFree(classHint);
    }
    if (info.owner) XSetTransientForHint(m_display, n->window, info.owner->window);
    if (info.frameless) {
      MotifHints motif{kMotifDecorations, 0, 0, 0, 0};
      XChangeProperty(m_display, n->window, m_motifHints, m_motifHints, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&motif), 5);
    }
    n->gc = XCreateGC(m_display, n->window, 0, nullptr);
    m_windows[n->window] = n;
    return n;
  }

  // Our own place and a fixed size: the windows are pictures of one size. Sent
  // again with every new size, or a window manager keeps the old one.
  void SetSizeHints(Window window, const CRect& r) {
    XSizeHints* size = XAllocSizeHints();
    if (!size) return;
    size->flags = USPosition | PPosition | PMinSize | PMaxSize;
    size->x = r.left;
    size->y = r.top;
    size->min_width = size->max_width = std::max(1, static_cast<int>(r.Width()));
    size->min_height = size->max_height = std::max(1, static_cast<int>(r.Height()));
    XSetWMNormalHints(m_display, window, size);
    XFree(size);
  }

  NativeWindow* ForeignNative(std::uintptr_t id) override {
    auto* n = new NativeWindow;
    n->window = static_cast<Window>(id);
    n->foreign = true;
    return n;
  }

  bool ForeignNativeRect(NativeWindow* n, CRect& screenRect) override {
    if (!n || !n->foreign) return false;
    // Another program's window may be gone by now: the error handler takes that.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, n->window, &attributes) || attributes.map_state != IsViewable) return false;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_display, n->window, attributes.root, 0, 0, &x, &y, &child)) return false;
    screenRect = CRect(CPoint(x, y), CSize(attributes.width, attributes.height));
    return true;
  }

  void SetNativeTitle(NativeWindow* n, const char* utf8) override {
    if (!n || n->foreign) return;
    std::string title = utf8 ? utf8 : "";
    XChangeProperty(m_display, n->window, m_netWmName, m_utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // The old property for window managers that read no UTF-8: ASCII only.
    std::string ascii;
    for (char c : title) ascii += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    XStoreName(m_display, n->window, ascii.c_str());
  }

  void SetNativeKind(NativeWindow* n, WindowKind kind) override {
    if (!n || n->foreign) return;
    Atom type = kind == WindowKind::Dialog    ? m_typeDialog
                : kind == WindowKind::Splash  ? m_typeSplash
                : kind == WindowKind::Tooltip ? m_typeTooltip
                                              : m_typeNormal;
    XChangeProperty(m_display, n->window, m_windowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    // A splash is no task of its own: neither the task bar nor the pager lists
    // it. Set before the window is mapped, when the window manager reads it.
    Atom skip[] = {m_stateSkipTaskbar, m_stateSkipPager};
    XChangeProperty(m_display, n->window, m_netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(skip), kind == WindowKind::Splash ? 2 : 0);
  }

  // Which process on which machine the window belongs to, so that the window
  // manager can tell (and end) a host that stops answering; the process id means
  // something only with the machine's name beside it.
  void SetClientProcess(Window window) {
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return;
    XChangeProperty(m_display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<unsigned char*>(host), static_cast<int>(std::strlen(host)));
    long pid = static_cast<long>(getpid());
    XChangeProperty(m_display, window, m_netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
  }

  void DestroyNative(NativeWindow* n) override {
    if (!n) return;
    // Another program's window is its own: only our record of it goes.
    if (n->foreign) {
      delete n;
      return;
    }
    m_windows.erase(n->window);
    XFreeGC(m_display, n->gc);
    XDestroyWindow(m_display, n->window);
    XFlush(m_display);
    delete n;
  }

  void MoveNative(NativeWindow* n, const CRect& r) override {
    if (!n || n->foreign) return;
    if (r.Size() != n->rect.Size()) SetSizeHints(n->window, r);
    if (r != n->rect) ++n->pendingMoves;
    n->rect = r;
    XMoveResizeWindow(m_display, n->window, r.left, r.top, static_cast<unsigned>(std::max<LONG>(r.Width(), 1)),
                      static_cast<unsigned>(std::max<LONG>(r.Height(), 1)));
    XRaiseWindow(m_display, n->window);
    XFlush(m_display);
  }

  void ShowNative(NativeWindow* n, bool show, bool takeFocus) override {
    if (!n || n->foreign) return;
    if (show) {
      XMapRaised(m_display, n->window);
      // A window manager gives a new window the keyboard; without one, it is
      // taken once the window is mapped.
      n->wantsFocus = takeFocus && XGetSelectionOwner(m_display, m_wmSelection) == None;
    } else {
      XUnmapWindow(m_display, n->window);
    }
    XFlush(m_display);
  }

  void Present(NativeWindow* n, Surface* surface) override {
    cairo_surface_t* frame = CairoSurfaceOf(surface);
    if (!n || n->foreign || !frame) return;
    cairo_surface_flush(frame);
    int w = cairo_image_surface_get_width(frame);
    int h = cairo_image_surface_get_height(frame);
    if (m_depth != 24 && m_depth != 32) return;
    // Cairo's RGB24 is the 32-bit TrueColor layout of the server's Z pixmaps.
    XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(frame)),
                                 static_cast<unsigned>(w), static_cast<unsigned>(h), 32,
                                 cairo_image_surface_get_stride(frame));
    if (!image) return;
    image->byte_order = LSBFirst;
    XPutImage(m_display, n->window, n->gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    image->data = nullptr;  // the frame stays the caller's
    XDestroyImage(image);
    XFlush(m_display);
  }

  bool NextEvent(int timeoutMs, Event& event) override {
    std::uint64_t deadline = timeoutMs < 0 ? 0 : MonotonicMs() + static_cast<unsigned>(timeoutMs);
    for (;;) {
      while (XPending(m_display)) {
        XEvent x;
        XNextEvent(m_display, &x);
        if (Translate(x, event)) return true;
      }
      int wait = -1;
      if (timeoutMs >= 0) {
        std::uint64_t now = MonotonicMs();
        if (now >= deadline) return false;
        wait = static_cast<int>(deadline - now);
      }
      if (m_prepareWait) {
        if (WaitWithOthers(wait)) return false;
        continue;
      }
      pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
      int r = poll(&fd, 1, wait);
      if (r == 0) return false;
      if (r < 0 && errno != EINTR) return false;
    }
  }

  CPoint PointerPos() override {
    Window root, child;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(m_display, RootWindow(m_display, m_screen), &root, &child, &rx, &ry, &wx, &wy, &mask))
      m_pointer = CPoint(rx, ry);
    return m_pointer;
  }

  void GrabPointer(NativeWindow* n) override {
    if (!n || n->foreign) return;
    XGrabPointer(m_display, n->window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XFlush(m_display);
  }

  void UngrabPointer() override {
    XUngrabPointer(m_display, CurrentTime);
    XFlush(m_display);
  }

  void SetPointerShape(NativeWindow* n, PointerShape shape) override {
    if (!n || n->foreign) return;
    XDefineCursor(m_display, n->window, shape == PointerShape::Hand ? m_hand : m_arrow);
    XFlush(m_display);
  }

  bool AssistiveTechnologyOn() override { return AccessibilityBusEnabled(); }

  void WaitAlsoOn(int (*prepare)(KeldWaitFd*, int, int*), int (*dispatch)(KeldWaitFd*, int)) override {
    m_prepareWait = prepare;
    m_dispatchWait = dispatch;
  }

  void Beep() override {
    XBell(m_display, 0);
    XFlush(m_display);
  }

private:
  // One wait on the display and the other sources together, at most wait ms (-1:
  // no limit). True when another source did something the loop must see.
  bool WaitWithOthers(int wait) {
    // A bus connection needs one or two; prepared once per wait, so no second try.
    constexpr int kMost = 64;
    KeldWaitFd fds[kMost + 1];
    int timeout = -1;
    int count = std::min(m_prepareWait(fds + 1, kMost, &timeout), kMost);
    fds[0] = KeldWaitFd{ConnectionNumber(m_display), POLLIN, 0};
    if (timeout >= 0 && (wait < 0 || timeout < wait)) wait = timeout;
    // KeldWaitFd is laid out as pollfd.
    static_assert(sizeof(KeldWaitFd) == sizeof(pollfd));
    int r = poll(reinterpret_cast<pollfd*>(fds), static_cast<nfds_t>(count + 1), wait);
    bool failed = r < 0 && errno != EINTR;
    if (r < 0) {
      for (int i = 0; i <= count; ++i) fds[i].revents = 0;
    }
    // Checked after every wait, as the other side's context expects.
    bool did = m_dispatchWait(fds + 1, count) != 0;
    return did || failed;
  }

  bool Translate(const XEvent& x, Event& e) {
    auto found = m_windows.find(x.xany.window);
    if (found == m_windows.end()) return false;
    e = Event{};
    e.window = found->second;
    switch (x.type) {
      case Expose:
        if (x.xexpose.count != 0) return false;
        e.type = EventType::Repaint;
        return true;
      case MotionNotify:
        e.type = EventType::MouseMove;
        e.screenX = x.xmotion.x_root;
        e.screenY = x.xmotion.y_root;
        break;
      case ButtonPress:
      case ButtonRelease:
        if (x.xbutton.button != Button1 && x.xbutton.button != Button3) return false;
        e.type = x.type == ButtonPress ? EventType::ButtonDown : EventType::ButtonUp;
        e.button = x.xbutton.button == Button1 ? 1 : 3;
        e.screenX = x.xbutton.x_root;
        e.screenY = x.xbutton.y_root;
        break;
      case MapNotify:
        if (e.window->wantsFocus) {
          e.window->wantsFocus = false;
          XSetInputFocus(m_display, e.window->window, RevertToParent, CurrentTime);
        }
        return false;
      case ReparentNotify:
        // Into a window manager's frame: from now on only its synthetic
        // ConfigureNotify events say where the window is on the screen.
        e.window->reparented = x.xreparent.parent != RootWindow(m_display, m_screen);
        return false;
      case ConfigureNotify: {
        // Where the window is on the screen, when someone else put it there. A
        // real event answers one of our own moves (skipped) or, in a window
        // manager's frame, gives the place in the frame; the window manager
        // follows its moves with synthetic events in screen coordinates.
        if (!x.xconfigure.send_event && e.window->reparented) return false;
        int rx = x.xconfigure.x, ry = x.xconfigure.y;
        if (rx == e.window->rect.left && ry == e.window->rect.top) {
          e.window->pendingMoves = 0;  // where we last asked for
          return false;
        }
        if (e.window->pendingMoves > 0) {
          --e.window->pendingMoves;  // on the way there
          return false;
        }
        e.window->rect.MoveToXY(rx, ry);
        e.type = EventType::Moved;
        e.screenX = rx;
        e.screenY = ry;
        return true;
      }
      case LeaveNotify:
        // Grabs move the pointer's focus without it leaving anything.
        if (x.xcrossing.mode != NotifyNormal) return false;
        e.type = EventType::Leave;
        e.screenX = x.xcrossing.x_root;
        e.screenY = x.xcrossing.y_root;
        break;
      case KeyPress: {
        KeySym sym = XLookupKeysym(const_cast<XKeyEvent*>(&x.xkey), 0);
        if (sym == XK_Tab || sym == XK_ISO_Left_Tab) e.key = VK_TAB;
        else if (sym == XK_Return || sym == XK_KP_Enter) e.key = VK_RETURN;
        else if (sym == XK_Escape) e.key = VK_ESCAPE;
        else if (sym == XK_space) e.key = VK_SPACE;
        else if (sym == XK_Left || sym == XK_KP_Left) e.key = VK_LEFT;
        else if (sym == XK_Up || sym == XK_KP_Up) e.key = VK_UP;
        else if (sym == XK_Right || sym == XK_KP_Right) e.key = VK_RIGHT;
        else if (sym == XK_Down || sym == XK_KP_Down) e.key = VK_DOWN;
        else return false;
        e.shift = (x.xkey.state & ShiftMask) != 0;
        e.type = EventType::KeyDown;
        break;
      }
      default: return false;
    }
    m_pointer = CPoint(e.screenX, e.screenY);
    return true;
  }

  Display* m_display;
  int m_screen = 0;
  Visual* m_visual = nullptr;
  int m_depth = 24;
  int m_dpi = 96;
  Cursor m_hand = 0;
  Cursor m_arrow = 0;
  Atom m_deleteAtom = 0;
  Atom m_netWmPid = 0, m_netWmState = 0, m_stateSkipTaskbar = 0, m_stateSkipPager = 0;
  Atom m_netWmName = 0, m_utf8 = 0, m_windowType = 0, m_typeNormal = 0, m_typeDialog = 0, m_typeSplash = 0,
       m_typeTooltip = 0, m_motifHints = 0, m_wmSelection = 0;
  bool m_randr = false;
  int (*m_prepareWait)(KeldWaitFd*, int, int*) = nullptr;
  int (*m_dispatchWait)(KeldWaitFd*, int) = nullptr;
  CPoint m_pointer;
  std::unordered_map<Window, NativeWindow*> m_windows;
};

// A protocol error (a window gone a moment early, focus refused) must not end the
// host program, which is what Xlib's own handler does.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Backend* CreateX11Backend() {
  if (!XlibLoaded()) return nullptr;
  ++g_connections;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  XSetErrorHandler(IgnoreXError);
  return new X11Backend(display);
}

}  // namespace keld::gui
