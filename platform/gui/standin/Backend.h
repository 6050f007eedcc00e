// The one interface a display backend implements: native top-level windows that
// show a frame buffer, pointer events, capture, cursors and a clock. The window
// tree, messages, timers and drawing above it are the same for every backend.
#ifndef KELD_GUI_BACKEND_H
#define KELD_GUI_BACKEND_H

#include <OstrelKeld/classlib/Geometry.h>

#include "platform/gui/standin/AccessibilityBridge.h"

#include <cstdint>
#include <vector>

namespace keld::gui {

struct NativeWindow;  // a backend's own record of a top-level window
// A top-level window's frame as the drawing code keeps it (platform/gui/cairo/
// on Linux); a backend that shows it knows its type.
struct Surface;

enum class EventType { Nothing, MouseMove, ButtonDown, ButtonUp, Repaint, KeyDown, Leave, Moved };

struct Event {
  EventType type = EventType::Nothing;
  NativeWindow* window = nullptr;
  int screenX = 0;
  int screenY = 0;
  int button = 0;  // 1 left, 3 right
  unsigned key = 0;  // a VK_ code
  bool shift = false;  // held with the key
};

enum class PointerShape { Arrow, Hand };

// What a window manager and task switcher are told a top-level window is.
enum class WindowKind { Normal, Dialog, Splash, Tooltip };

struct NativeWindowInfo {
  CRect rect;                     // screen pixels
  WindowKind kind = WindowKind::Normal;
  bool frameless = true;          // no title bar or border of the window manager
  NativeWindow* owner = nullptr;  // the window it belongs to (transient for), if any
  const char* title = "";         // UTF-8
};

class Backend {
public:
  virtual ~Backend() = default;

  // A real display shows windows; the headless backend only draws them in memory.
  virtual bool HasDisplay() const = 0;
  virtual int Dpi() const = 0;
  virtual CSize ScreenSize() const = 0;
  // The monitors of the screen, in its pixels, the primary first; at least one.
  virtual std::vector<CRect> Monitors() { return {CRect(CPoint(0, 0), ScreenSize())}; }
  virtual std::uint64_t NowMs() = 0;

  virtual NativeWindow* CreateNative(const NativeWindowInfo& info) = 0;
  // A top-level window of another program (a host's own), by its native id: an
  // owner for ours. It is never drawn, moved, shown or destroyed here, and its
  // record lives as long as the process.
  virtual NativeWindow* ForeignNative(std::uintptr_t id) = 0;
  // Where such a window stands on the screen now, in its pixels; false when it is
  // not shown (or gone), or the backend cannot tell.
  virtual bool ForeignNativeRect(NativeWindow* /*window*/, CRect& /*screenRect*/) { return false; }
  virtual void SetNativeTitle(NativeWindow* window, const char* utf8) = 0;
  // Changes the kind of a window not shown yet.
  virtual void SetNativeKind(NativeWindow* window, WindowKind kind) = 0;
  virtual void DestroyNative(NativeWindow* window) = 0;
  virtual void MoveNative(NativeWindow* window, const CRect& screenRect) = 0;
  virtual void ShowNative(NativeWindow* window, bool show, bool takeFocus) = 0;
  // Shows the frame (an image surface the size of the window).
  virtual void Present(NativeWindow* window, Surface* frame) = 0;

  // Next input event (Moved: the window manager placed a window at screenX,
  // screenY), waiting at most timeoutMs (-1: until one comes). False when
  // none came.
  virtual bool NextEvent(int timeoutMs, Event& event) = 0;
  virtual CPoint PointerPos() = 0;
  virtual void GrabPointer(NativeWindow* window) = 0;
  virtual void UngrabPointer() = 0;
  virtual void SetPointerShape(NativeWindow* window, PointerShape shape) = 0;
  virtual void Beep() = 0;

  // Whether the desktop says assistive technology is on.
  virtual bool AssistiveTechnologyOn() { return false; }
  // More to wait on beside the display's events (the accessibility bus):
  // NextEvent watches what prepare names and hands it to dispatch.
  virtual void WaitAlsoOn(int (*prepare)(KeldWaitFd*, int, int*), int (*dispatch)(KeldWaitFd*, int)) {
    (void)prepare;
    (void)dispatch;
  }
};

// The backend of this process, chosen on first use: X11 when DISPLAY is set, cairo
// and Xlib load and the server answers, otherwise headless. Nothing opens, and
// neither library loads, before the first window.
Backend& CurrentBackend();
// True once CurrentBackend() has chosen.
bool BackendChosen();
// How many times this process has opened a connection to an X server.
int X11ConnectionCount();

// True when the drawing library can be loaded (it is, on the first call): a
// backend shows frames it draws.
bool CanDrawFrames();

// Backend factories; null when the backend cannot start.
Backend* CreateX11Backend();
Backend* CreateHeadlessBackend();
// Makes a backend current; the process keeps it. For tests that must not depend on
// the DISPLAY of the machine they run on.
void InstallBackend(Backend* backend);

}  // namespace keld::gui

#endif
