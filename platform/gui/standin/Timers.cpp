// Window timers, fired by the loop at the backend's clock.
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/standin/PointerTracking.h"
#include "platform/gui/standin/WndInternal.h"

#include <algorithm>
#include <cstdint>

using namespace keld::gui;

namespace {

// A timer is identified by window and id together. The due time is absolute, in milliseconds of
// the backend's clock.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  std::uint64_t due;
};
std::vector<Timer> g_timers;

}  // namespace

namespace keld::gui {

UINT_PTR SetWindowTimer(HWND hwnd, UINT_PTR id, UINT elapse) {
  // At least 1 ms ahead, so that a period of 0 is not due again at the same instant.
  std::uint64_t due = CurrentBackend().NowMs() + std::max<UINT>(elapse, 1);
  // Setting a timer that already runs restarts it with the new period instead of adding a second
  // one.
  for (auto& t : g_timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = elapse;
      t.due = due;
      return id;
    }
  }
  g_timers.push_back(Timer{hwnd, id, elapse, due});
  return id;
}

BOOL KillWindowTimer(HWND hwnd, UINT_PTR id) {
  auto before = g_timers.size();
  g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                 g_timers.end());
  return before != g_timers.size();
}

void ForgetTimers(HWND hwnd) {
  g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 g_timers.end());
}

int NextTimerDelay() {
  // -1 means no timer at all, which PumpOnce keeps apart from 0, a timer already due.
  if (g_timers.empty()) return -1;
  std::uint64_t now = CurrentBackend().NowMs();
  std::uint64_t earliest = UINT64_MAX;
  for (auto& t : g_timers) earliest = std::min(earliest, t.due);
  return earliest <= now ? 0 : static_cast<int>(earliest - now);
}

bool FireDueTimers() {
  std::uint64_t now = CurrentBackend().NowMs();
  // Works on copies, because the handlers called below may add or remove timers.
  std::vector<Timer> due;
  for (auto& t : g_timers)
    if (t.due <= now) due.push_back(t);
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  for (auto& t : due) {
    // Still there? A handler of an earlier one may have killed it.
    auto it = std::find_if(g_timers.begin(), g_timers.end(),
                           [&](const Timer& x) { return x.hwnd == t.hwnd && x.id == t.id; });
    // A timer set anew by an earlier handler now lies in the future and is passed over as well.
    if (it == g_timers.end() || it->due > now) continue;
    // Counted from now, so missed periods are not made up: with a period of 100, due at 1000 and
    // reached at 1350, it fires once and next at 1450. It is set before the dispatch, after which
    // the iterator may no longer be valid.
    it->due = now + std::max<UINT>(it->period, 1);
    CPoint pos = DesignPointerPos();
    MSG msg{t.hwnd, WM_TIMER, t.id, 0, static_cast<DWORD>(now), {pos.x, pos.y}};
    DispatchMsg(msg);
  }
  return !due.empty();
}
}  // namespace keld::gui
