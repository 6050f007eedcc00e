#include "platform/gui/win32/WindowRouting.h"

#include "platform/gui/win32/DpiContext.h"
#include "platform/gui/win32/FocusCue.h"
#include "platform/gui/win32/WindowLibraries.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace keld::gui::win32 {

namespace {

struct Route {
  CWnd* wnd = nullptr;
  WNDPROC super = nullptr;
  std::unique_ptr<CWnd> temporary;
  bool trackingLeave = false;
};

// Windows of several threads share the map; a handler may create or destroy
// windows while a message is routed, so the lock is never held while a window
// procedure runs.
std::recursive_mutex g_lock;
std::unordered_map<HWND, Route> g_routes;

thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_hook = nullptr;

LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && t_creating) {
    CWnd* wnd = t_creating;
    t_creating = nullptr;
    SubclassToObject(reinterpret_cast<HWND>(wParam), wnd);
  }
  return CallNextHookEx(t_hook, code, wParam, lParam);
}

// Temporary wrappers of windows that are gone; run when a new one is made.
void DropDeadTemporaries(std::unique_lock<std::recursive_mutex>& held) {
  std::vector<std::unique_ptr<CWnd>> dead;
  for (auto it = g_routes.begin(); it != g_routes.end();) {
    if (!it->second.wnd && !IsWindow(it->first)) {
      if (it->second.temporary) {
        it->second.temporary->m_hWnd = nullptr;
        dead.push_back(std::move(it->second.temporary));
      }
      it = g_routes.erase(it);
    } else {
      ++it;
    }
  }
  held.unlock();
  dead.clear();
  held.lock();
}

// Handlers are told when the pointer leaves a window (onto another, or off ours)
// without asking: the system tells only those that ask, once per entry.
void TrackLeave(HWND hwnd, UINT message) {
  if (message != WM_MOUSEMOVE && message != WM_MOUSELEAVE) return;
  {
    std::lock_guard<std::recursive_mutex> held(g_lock);
    auto it = g_routes.find(hwnd);
    if (it == g_routes.end()) return;
    bool wanted = message == WM_MOUSEMOVE;
    if (it->second.trackingLeave == wanted) return;
    it->second.trackingLeave = wanted;
    if (!wanted) return;
  }
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&track);
}

// A top-level dialog its initialisation did not place (it may have sized it, to
// its background bitmap) is centred, as on every other window system of ours. A
// focus its initialisation chose is kept: the dialog manager would move it to the
// first tab stop.
LRESULT InitDialog(CWnd* wnd, HWND hwnd, WPARAM wParam, LPARAM lParam) {
  RECT before{};
  GetWindowRect(hwnd, &before);
  HWND focusBefore = ::GetFocus();
  LRESULT result = wnd->WindowProc(WM_INITDIALOG, wParam, lParam);
  RECT after{};
  if (PermanentObject(hwnd) == wnd && GetWindowRect(hwnd, &after) && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) &&
      after.left == before.left && after.top == before.top)
    wnd->CenterWindow();
  if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) HideFocusCues(hwnd);
  HWND focus = ::GetFocus();
  if (result && focus && focus != focusBefore && IsChild(hwnd, focus)) return FALSE;
  return result;
}

// A static the keyboard can reach (a link, a close mark) answers Enter and Space
// as a click, as on our other window systems; the dialog manager would give Enter
// to the default button and Space to nobody. Before the keyboard has moved the
// focus (no cue shows where it is) they dismiss the dialog as Esc does.
bool IsClickKey(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

bool ClickByKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_GETDLGCODE) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR) || !IsKeyboardLink(hwnd)) return false;
    bool click = msg->message == WM_KEYDOWN ? IsClickKey(msg->wParam) : (msg->wParam == ' ' || msg->wParam == '\r');
    if (!click) return false;
    result = DLGC_WANTMESSAGE;
    return true;
  }
  if (message == WM_CHAR && (wParam == ' ' || wParam == '\r') && IsKeyboardLink(hwnd)) {
    result = 0;
    return true;
  }
  if (message != WM_KEYDOWN || !IsClickKey(wParam) || (lParam & (1 << 30)) || !IsKeyboardLink(hwnd)) return false;
  if (FocusCuesHidden(hwnd))
    SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  else
    SendMessageA(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), STN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
  result = 0;
  return true;
}

}  // namespace

HINSTANCE OwnInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&OwnInstance), &module);
  return module;
}

bool MapToObject(HWND hwnd, CWnd* wnd) {
  if (!IsWindow(hwnd) || !wnd) return false;
  std::unique_ptr<CWnd> temporary;
  {
    std::lock_guard<std::recursive_mutex> held(g_lock);
    Route& route = g_routes[hwnd];
    if (route.wnd && route.wnd != wnd) return false;
    route.wnd = wnd;
    temporary = std::move(route.temporary);
  }
  if (temporary) temporary->m_hWnd = nullptr;
  wnd->m_hWnd = hwnd;
  return true;
}

bool SubclassToObject(HWND hwnd, CWnd* wnd) {
  if (!MapToObject(hwnd, wnd)) return false;
  std::lock_guard<std::recursive_mutex> held(g_lock);
  Route& route = g_routes[hwnd];
  if (route.super) return true;
  auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RoutingWindowProc)));
  route.super = previous == &RoutingWindowProc ? nullptr : previous;
  return true;
}

void RestoreProcedure(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> held(g_lock);
  auto it = g_routes.find(hwnd);
  if (it == g_routes.end()) return;
  WNDPROC super = it->second.super;
  it->second.wnd = nullptr;
  // Only when nobody has subclassed it after us; otherwise our procedure stays in
  // their chain and keeps passing messages on to the one we replaced.
  if (!super || !IsWindow(hwnd) ||
      reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &RoutingWindowProc) {
    if (super && IsWindow(hwnd)) SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    it->second.super = nullptr;
    if (!it->second.temporary) g_routes.erase(it);
  }
}

CWnd* PermanentObject(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::recursive_mutex> held(g_lock);
  auto it = g_routes.find(hwnd);
  return it == g_routes.end() ? nullptr : it->second.wnd;
}

CWnd* TemporaryObject(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  std::unique_lock<std::recursive_mutex> held(g_lock);
  auto it = g_routes.find(hwnd);
  if (it != g_routes.end() && it->second.wnd) return it->second.wnd;
  if (it == g_routes.end() || !it->second.temporary) {
    DropDeadTemporaries(held);
    Route& route = g_routes[hwnd];
    route.temporary = std::make_unique<CWnd>();
    route.temporary->m_hWnd = hwnd;
    return route.temporary.get();
  }
  return it->second.temporary.get();
}

WNDPROC SuperProcedure(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> held(g_lock);
  auto it = g_routes.find(hwnd);
  return it == g_routes.end() ? nullptr : it->second.super;
}

LRESULT CALLBACK RoutingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = PermanentObject(hwnd);
  if (!wnd) {
    // Our procedure left behind on a window whose object let go of it.
    WNDPROC super = SuperProcedure(hwnd);
    return super ? CallWindowProcA(super, hwnd, message, wParam, lParam)
                 : DefWindowProcA(hwnd, message, wParam, lParam);
  }
  WindowDpiScope units(hwnd);
  TrackLeave(hwnd, message);
  if (message == WM_GETDLGCODE) ShowFocusCuesOnKey(hwnd, reinterpret_cast<const MSG*>(lParam));
  LRESULT byKey = 0;
  if (ClickByKey(hwnd, message, wParam, lParam, byKey)) return byKey;
  LRESULT accessible = 0;
  if (AnswerGetObject(hwnd, message, wParam, lParam, accessible)) return accessible;
  if (message == WM_INITDIALOG) return InitDialog(wnd, hwnd, wParam, lParam);
  const bool topLevel = !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD);
  LRESULT uiState = 0;
  if (topLevel && UiStateMessage(hwnd, message, wParam, uiState)) return uiState;
  if (message == WM_PAINT && topLevel)
    return PaintWithFocusCue(hwnd, [&] { return wnd->WindowProc(message, wParam, lParam); });
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    InvalidateFocusCue(hwnd);
    return result;
  }
  if (message != WM_NCDESTROY) return wnd->WindowProc(message, wParam, lParam);
  // The last message of the window: after the default processing, the object lets
  // go of the handle and may delete itself.
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  ForgetUiState(hwnd);
  ForgetAccessibleRole(hwnd);
  RestoreProcedure(hwnd);
  if (wnd->m_hWnd == hwnd) wnd->m_hWnd = nullptr;
  wnd->PostNcDestroy();
  return result;
}

CreationScope::CreationScope(CWnd* wnd) : m_hook(t_hook), m_previous(t_creating) {
  // Every window of ours is made in one of these: the first loads what windows need.
  LoadWindowLibraries();
  t_creating = wnd;
  t_hook = SetWindowsHookExA(WH_CBT, &CreationHookProc, nullptr, GetCurrentThreadId());
}

CreationScope::~CreationScope() {
  if (t_hook) UnhookWindowsHookEx(t_hook);
  t_hook = m_hook;
  t_creating = m_previous;
}

}  // namespace keld::gui::win32
