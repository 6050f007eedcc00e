// Windows are laid out and drawn in 96-dpi units, as a program that declares no
// resolution awareness sees them; the screen shows each window at its own
// resolution, scaled by dpi/96, with fonts and lines drawn sharp at that size.
// Screen coordinates given to the window tree are in the same 96-dpi units.
#ifndef KELD_GUI_DISPLAYSCALE_H
#define KELD_GUI_DISPLAYSCALE_H

#include <OstrelKeld/classlib/Geometry.h>

namespace keld::gui {

// The resolution every window and device context reports (LOGPIXELSX/Y).
constexpr int kDesignDpi = 96;

// Device pixels per design unit on the current display.
double DisplayScale();
// A length, rectangle or point from design units to device pixels, and back.
int ToDevice(int length, double scale);
CRect ToDevice(const CRect& rect, double scale);
CPoint ToDesign(CPoint devicePoint, double scale);
CRect ToDesign(const CRect& deviceRect, double scale);

// The screen and the pointer in design units.
CSize DesignScreenSize();
CPoint DesignPointerPos();

}  // namespace keld::gui

#endif
