// Where a top-level window goes among the monitors, whatever reports them.
#include "platform/gui/MonitorPlacement.h"

#include <algorithm>

namespace keld::gui {

namespace {
// The shared area, or 0 when the rectangles are apart or merely touch. Without the sign test, two
// negative sides would multiply to a positive area.
long long Overlap(const CRect& a, const CRect& b) {
  long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

CRect PickMonitor(const std::vector<CRect>& monitors, const CRect& around, CPoint pointer) {
  if (monitors.empty()) return CRect();
  const CRect* best = nullptr;
  long long most = 0;
  for (const CRect& m : monitors) {
    long long o = Overlap(m, around);
    // Strictly greater, so on a tie the earlier monitor stays, and one with no overlap is not
    // chosen here.
    if (o > most) {
      most = o;
      best = &m;
    }
  }
  if (best) return *best;
  for (const CRect& m : monitors)
    if (m.PtInRect(pointer)) return m;
  return monitors.front();
}

// Right and bottom are corrected before left and top, so for a rectangle too large for the monitor
// the top-left corner wins.
CRect KeptInside(CRect r, const CRect& monitor) {
  if (r.right > monitor.right) r.OffsetRect(monitor.right - r.right, 0);
  if (r.bottom > monitor.bottom) r.OffsetRect(0, monitor.bottom - r.bottom);
  if (r.left < monitor.left) r.OffsetRect(monitor.left - r.left, 0);
  if (r.top < monitor.top) r.OffsetRect(0, monitor.top - r.top);
  return r;
}

CRect CenteredOn(CSize size, const CRect& area, const CRect& monitor) {
  // A size of 200 by 100 on an area of 800 by 600 at the origin gets its corner at (300, 250).
  CPoint corner(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2);
  return KeptInside(CRect(corner, size), monitor);
}

}  // namespace keld::gui
