/*
 * Remembers the last left press and the window under the pointer, to tell double clicks from
 * single ones and to report when the pointer leaves a window.
 */
#include "platform/gui/standin/PointerTracking.h"

#include "platform/gui/standin/WndInternal.h"

#include <cstdlib>

namespace keld::gui {

namespace {
struct LastPress {
  HWND target = nullptr;
  CPoint at;
  std::uint64_t when = 0;
} g_last;

HWND g_hot = nullptr;

bool TakesDoubleClicks(HWND hwnd) { return hwnd->className == "static" || hwnd->className == KELD_DIALOG_CLASS; }
}  // namespace

UINT LeftPressMessage(HWND target, CPoint screen, std::uint64_t now) {
  // Half the square lies on each side of the first press, so the second may be up to 2 units away
  // in either direction.
  bool second = g_last.target == target && IsWindow(target) && now - g_last.when <= kDoubleClickMs &&
                std::abs(screen.x - g_last.at.x) <= kDoubleClickSize / 2 &&
                std::abs(screen.y - g_last.at.y) <= kDoubleClickSize / 2 && TakesDoubleClicks(target);
  // A third press starts again, as two clicks more make a second double click.
  g_last = second ? LastPress{} : LastPress{target, screen, now};
  return second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

void PointerOver(HWND window) {
  if (window == g_hot) return;
  HWND left = g_hot;
  // Updated before the message goes out, so a handler that leads back here already finds the new
  // window.
  g_hot = window;
  if (IsWindow(left)) SendMessageA(left, WM_MOUSELEAVE, 0, 0);
}

}  // namespace keld::gui
