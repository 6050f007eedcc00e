// The opaque Surface of the backend interface is a cairo image surface here.
#ifndef KELD_GUI_CAIRO_CAIROSURFACE_H
#define KELD_GUI_CAIRO_CAIROSURFACE_H

#include "platform/gui/standin/Backend.h"

#include "platform/gui/cairo/CairoCalls.h"

namespace keld::gui {

inline cairo_surface_t* CairoSurfaceOf(Surface* surface) { return reinterpret_cast<cairo_surface_t*>(surface); }
inline Surface* SurfaceOf(cairo_surface_t* surface) { return reinterpret_cast<Surface*>(surface); }

}  // namespace keld::gui

#endif
