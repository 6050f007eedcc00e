// The frames of top-level windows as cairo image surfaces: what the portable
// window tree holds as an opaque Surface is one of these.
#ifndef KELD_GUI_CAIRO_FRAMEPAINT_H
#define KELD_GUI_CAIRO_FRAMEPAINT_H

#include "platform/gui/standin/WndInternal.h"
#include "platform/gui/cairo/CairoSurface.h"

namespace keld::gui {

// A top-level window's frame (RGB24, in device pixels); null for none.
inline cairo_surface_t* FrameOf(HWND top) { return top ? CairoSurfaceOf(top->frame) : nullptr; }

// Draws the focus rectangle onto the frame (dotted, light and dark, so it shows
// on any picture).
void PaintFocusRect(HWND top, cairo_t* frame);

}  // namespace keld::gui

#endif
