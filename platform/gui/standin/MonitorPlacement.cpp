// The monitors of the stand-in's display, in design units.
#include "platform/gui/MonitorPlacement.h"

#include "platform/gui/standin/Backend.h"
#include "platform/gui/standin/DisplayScale.h"

namespace keld::gui {

std::vector<CRect> DesignMonitors() {
  double s = DisplayScale();
  std::vector<CRect> out;
  for (const CRect& m : CurrentBackend().Monitors()) out.push_back(ToDesign(m, s));
  // A backend that lists no monitors yields one covering the whole screen from the origin, so
  // callers always get at least one rectangle.
  if (out.empty()) out.push_back(CRect(CPoint(0, 0), DesignScreenSize()));
  return out;
}

CRect MonitorForPlacement(const CRect& around) { return PickMonitor(DesignMonitors(), around, DesignPointerPos()); }

}  // namespace keld::gui
