// What the window system works out from the pointer beyond plain moves and
// clicks: a second press soon after the first on a class that takes double
// clicks (CS_DBLCLKS: the static and dialog classes), and the pointer leaving a
// window, by moving onto another or off our windows altogether.
#ifndef KELD_GUI_POINTERTRACKING_H
#define KELD_GUI_POINTERTRACKING_H

#include "platform/gui/WinUser.h"

#include <cstdint>

namespace keld::gui {

// The double-click time and the square the second press must fall in.
constexpr unsigned kDoubleClickMs = 500;
constexpr int kDoubleClickSize = 4;

// The message a left press on target becomes: WM_LBUTTONDBLCLK when it follows
// another within the double-click time and square, else WM_LBUTTONDOWN.
UINT LeftPressMessage(HWND target, CPoint screen, std::uint64_t nowMs);
// The pointer is over window (null: over none of ours); the window it was over
// before gets WM_MOUSELEAVE.
void PointerOver(HWND window);

}  // namespace keld::gui

#endif
