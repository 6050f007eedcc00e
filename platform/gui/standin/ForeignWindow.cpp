// A host's own X11 window in the window tree: a top-level handle with no class
// of ours, whose native window the backend only names as an owner.
#include "platform/gui/HostWindow.h"

#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/standin/WndInternal.h"

#include <map>

using namespace keld::gui;

namespace {
constexpr const char kHostClass[] = "#host";
}  // namespace

void FollowForeignWindow(HWND hwnd) {
  if (!hwnd || hwnd->className != kHostClass) return;
  // The host moves, shows and hides its window itself: asked each time.
  CRect screen;
  if (CurrentBackend().ForeignNativeRect(hwnd->native, screen)) {
    hwnd->rect = ToDesign(screen, DisplayScale());
    hwnd->style |= WS_VISIBLE;
  } else {
    hwnd->style &= ~WS_VISIBLE;
  }
}

HWND KeldHwndFromX11Window(unsigned long window) {
  if (window == 0) return nullptr;
  // The handles live as long as the process: never destroyed, not even at exit.
  static auto& known = *new std::map<unsigned long, HWND>;
  auto found = known.find(window);
  if (found != known.end() && g_live.count(found->second)) return found->second;
  HWND hwnd = new HWND__;
  hwnd->className = kHostClass;
  hwnd->native = CurrentBackend().ForeignNative(window);
  g_live.insert(hwnd);
  known[window] = hwnd;
  return hwnd;
}
