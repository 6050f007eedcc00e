// The loop: backend events, posted messages, due timers and paints, and the modal
// loop of dialogs and boxes.
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/standin/WndInternal.h"

#include <algorithm>
#include <deque>

using namespace keld::gui;

namespace {

std::deque<MSG> g_posted;
std::vector<HWND> g_modal;  // innermost last
// In design units, as set by DispatchMsg or by input handling before it sends WM_SETCURSOR.
CPoint g_lastMsgPos;

}  // namespace

namespace keld::gui {

CPoint LastMessagePos() { return g_lastMsgPos; }
void SetLastMessagePos(CPoint pos) { g_lastMsgPos = pos; }
HWND ModalWindow() { return g_modal.empty() ? nullptr : g_modal.back(); }

void ForgetPostedMessages(HWND hwnd) {
  g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                 g_posted.end());
}

void DispatchMsg(const MSG& msg) {
  if (!g_live.count(msg.hwnd)) return;
  g_lastMsgPos = CPoint(msg.pt.x, msg.pt.y);
  // The pretranslate walk, from the window up to its top-level window.
  MSG copy = msg;
  for (HWND w = msg.hwnd; w && g_live.count(w); w = w->parent) {
    if (CWnd* wnd = w->wnd) {
      if (wnd->PreTranslateMessage(&copy)) return;
    }
  }
  // A PreTranslateMessage handler that declined the message may still have destroyed its window,
  // so the target is looked up again.
  if (g_live.count(msg.hwnd)) SendMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void PumpPending() {
  // Handlers may post further messages while the queue drains. The limit lets timers and painting
  // have their turn; what is left stays queued for the next call.
  for (int guard = 0; guard < 10000 && !g_posted.empty(); ++guard) {
    MSG msg = g_posted.front();
    g_posted.pop_front();
    CPoint pos = DesignPointerPos();
    msg.pt = {pos.x, pos.y};
    DispatchMsg(msg);
  }
  FireDueTimers();
  // Collected first, because painting runs handlers that can change g_live while it is being
  // walked.
  std::vector<HWND> dirty;
  for (HWND w : g_live)
    if (!w->parent && w->needsPaint) dirty.push_back(w);
  for (HWND w : dirty) PaintTopLevel(w);
}

bool PumpOnce(int timeoutMs) {
  Backend& backend = CurrentBackend();
  bool did = false;
  Event event;
  // A negative wait has no limit. With a timeout of -1 and a timer due in 40 ms the wait is 40; a
  // posted message or a pending paint makes it 0.
  int wait = g_posted.empty() ? timeoutMs : 0;
  int timer = NextTimerDelay();
  if (timer >= 0 && (wait < 0 || timer < wait)) wait = timer;
  bool paintPending = std::any_of(g_live.begin(), g_live.end(), [](HWND w) { return !w->parent && w->needsPaint; });
  if (paintPending) wait = 0;
  if (backend.NextEvent(wait, event)) {
    HandleEvent(event);
    did = true;
    // Take what else is already waiting before painting.
    while (backend.NextEvent(0, event)) HandleEvent(event);
  }
  // Checked after the events, whose handlers may have posted. A timer or a paint alone does not
  // count as work done.
  did = did || !g_posted.empty();
  PumpPending();
  return did;
}

// Runs until done() holds or the window is destroyed; without a display it returns at once and
// done is not asked.
void RunModalLoop(HWND modal, const std::function<bool()>& done) {
  if (!CurrentBackend().HasDisplay()) return;
  g_modal.push_back(modal);
  while (!done() && g_live.count(modal)) PumpOnce(-1);
  g_modal.erase(std::remove(g_modal.begin(), g_modal.end(), modal), g_modal.end());
}

}  // namespace keld::gui

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd || !g_live.count(hwnd)) return FALSE;
  g_posted.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

DWORD GetMessagePos() {
  // Each coordinate keeps its low 16 bits, so -5 is stored as 0xFFFB and must be read back as a
  // signed value.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(g_lastMsgPos.x), static_cast<WORD>(g_lastMsgPos.y)));
}
