// Where top-level windows go on a screen of several monitors: a window opens
// whole on one monitor, never across the join of two.
#ifndef KELD_GUI_MONITORPLACEMENT_H
#define KELD_GUI_MONITORPLACEMENT_H

#include <OstrelKeld/classlib/Geometry.h>

#include <vector>

namespace keld::gui {

// The monitors in design units, the primary first.
std::vector<CRect> DesignMonitors();
// The monitor for a window shown over near (its owner's rectangle): the one that
// holds most of near, else the one under the pointer, else the primary.
CRect MonitorForPlacement(const CRect& near);
CRect PickMonitor(const std::vector<CRect>& monitors, const CRect& near, CPoint pointer);
// A rectangle of size centred on area and then moved to lie whole on monitor
// (its top-left corner kept on it when it is larger than the monitor).
CRect CenteredOn(CSize size, const CRect& area, const CRect& monitor);
CRect KeptInside(CRect rect, const CRect& monitor);

}  // namespace keld::gui

#endif
