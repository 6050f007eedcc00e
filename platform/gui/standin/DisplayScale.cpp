#include "platform/gui/standin/DisplayScale.h"

#include "platform/gui/standin/Backend.h"

#include <algorithm>
#include <cmath>

namespace keld::gui {

double DisplayScale() {
  // Below the design resolution nothing is shrunk: text would become unreadable.
  return std::clamp(CurrentBackend().Dpi() / static_cast<double>(kDesignDpi), 1.0, 5.0);
}

int ToDevice(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

CRect ToDevice(const CRect& rect, double scale) {
  int left = ToDevice(static_cast<int>(rect.left), scale);
  int top = ToDevice(static_cast<int>(rect.top), scale);
  // The size is scaled on its own, so that a window keeps one size wherever it is.
  return CRect(left, top, left + ToDevice(static_cast<int>(rect.Width()), scale),
               top + ToDevice(static_cast<int>(rect.Height()), scale));
}

CPoint ToDesign(CPoint p, double scale) {
  return CPoint(static_cast<int>(std::floor(p.x / scale)), static_cast<int>(std::floor(p.y / scale)));
}

CRect ToDesign(const CRect& r, double scale) {
  CPoint tl = ToDesign(r.TopLeft(), scale);
  return CRect(tl.x, tl.y, tl.x + static_cast<int>(std::lround(r.Width() / scale)),
               tl.y + static_cast<int>(std::lround(r.Height() / scale)));
}

CSize DesignScreenSize() {
  CSize device = CurrentBackend().ScreenSize();
  double s = DisplayScale();
  return CSize(static_cast<int>(device.cx / s), static_cast<int>(device.cy / s));
}

CPoint DesignPointerPos() { return ToDesign(CurrentBackend().PointerPos(), DisplayScale()); }

}  // namespace keld::gui
