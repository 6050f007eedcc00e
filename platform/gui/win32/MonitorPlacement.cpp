// The monitors of the desktop: their work areas, the primary first.
#include "platform/gui/MonitorPlacement.h"

#include <windows.h>

namespace keld::gui {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // Returning TRUE keeps the enumeration going, so a monitor that cannot be queried is merely left
  // out.
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  auto* out = reinterpret_cast<std::vector<CRect>*>(data);
  CRect work(info.rcWork);
  // Enumeration order is not relied on: a secondary A, the primary P and a secondary B end up as
  // P, A, B.
  if (info.dwFlags & MONITORINFOF_PRIMARY) out->insert(out->begin(), work);
  else out->push_back(work);
  return TRUE;
}

}  // namespace

std::vector<CRect> DesignMonitors() {
  std::vector<CRect> out;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&out));
  // Callers get at least one rectangle, here the whole primary screen.
  if (out.empty()) out.push_back(CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  return out;
}

CRect MonitorForPlacement(const CRect& around) {
  POINT pointer{0, 0};
  GetCursorPos(&pointer);
  return PickMonitor(DesignMonitors(), around, CPoint(pointer));
}

}  // namespace keld::gui
