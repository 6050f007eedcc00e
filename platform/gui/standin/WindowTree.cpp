// The window tree: handles made and destroyed, the class of each, where a window
// sits in its top-level frame and on the screen.
#include "platform/gui/standin/Accessibility.h"
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/standin/CodePage.h"
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/standin/WndInternal.h"

#include <algorithm>
#include <map>

using namespace keld::gui;

namespace keld::gui {

std::unordered_set<HWND> g_live;

}  // namespace keld::gui

namespace {

std::map<std::string, ClassProc> g_classes;

std::string Lower(const char* s) {
  std::string out = s ? s : "";
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

namespace keld::gui {

// Names are stored in lower case, as CreateWindowHandle stores className, so lookup ignores case.
// Registering a name again replaces its procedure.
void RegisterClassProc(const char* className, ClassProc proc) { g_classes[Lower(className)] = proc; }

LRESULT DefaultClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The static's initialiser registers the standard classes once, before the first lookup.
  static bool registered = (RegisterStandardClasses(), true);
  (void)registered;
  auto found = g_classes.find(hwnd->className);
  if (found != g_classes.end()) return found->second(hwnd, message, wParam, lParam);
  return BaseWindowProc(hwnd, message, wParam, lParam);
}

HWND CreateWindowHandle(DWORD exStyle, const char* className, const char* text, DWORD style,
                        const CRect& rect, HWND parent, int id, CWnd* wnd) {
  bool child = (style & WS_CHILD) != 0;
  if (child && (!parent || !g_live.count(parent))) return nullptr;
  HWND hwnd = new HWND__;
  hwnd->className = Lower(className);
  hwnd->wnd = wnd;
  hwnd->style = style;
  hwnd->exStyle = exStyle;
  hwnd->text = text ? text : "";
  hwnd->rect = rect;
  hwnd->id = id;
  if (child) {
    hwnd->parent = parent;
    hwnd->uiState = parent->uiState;
    parent->children.push_back(hwnd);
  } else {
    hwnd->uiState = UISF_HIDEFOCUS | UISF_HIDEACCEL;
    // Ownership is between top-level windows, so a child passed as parent stands for the frame it
    // sits in.
    hwnd->owner = parent ? TopLevelOf(parent) : nullptr;
    // The first window is what makes the process pay for a display.
    Backend& backend = CurrentBackend();
    hwnd->scale = DisplayScale();
    NativeWindowInfo info;
    info.rect = ToDevice(hwnd->rect, hwnd->scale);
    info.kind = hwnd->className == KELD_TOOLTIP_CLASS  ? WindowKind::Tooltip
                : hwnd->className == KELD_DIALOG_CLASS ? WindowKind::Dialog
                                                       : WindowKind::Normal;
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // window with only a border counts as frameless.
    info.frameless = (style & WS_CAPTION) != WS_CAPTION;
    info.owner = hwnd->owner ? hwnd->owner->native : nullptr;
    std::string title = AnsiToUtf8(text, -1);
    info.title = title.c_str();
    hwnd->native = backend.CreateNative(info);
    EnsureFrame(hwnd);
  }
  // Both the set entry and m_hWnd must be in place before WM_CREATE: SendMessageA drops messages
  // for handles not in the set, and the handler may use its window.
  g_live.insert(hwnd);
  if (wnd) wnd->m_hWnd = hwnd;
  SendMessageA(hwnd, WM_CREATE, 0, 0);
  // A WM_CREATE handler may have destroyed the window, so only the pointer's value is looked up
  // here.
  if (!g_live.count(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    if (!child) CurrentBackend().ShowNative(hwnd->native, true, false);
    MarkDirty(hwnd);
    if (!child) AccessibleWindowShown(hwnd, true);
  }
  return hwnd;
}

void DestroyWindowHandle(HWND hwnd) {
  // The destroying flag stops a second entry, for example from a WM_DESTROY handler that destroys
  // its own window.
  if (!hwnd || !g_live.count(hwnd) || hwnd->destroying) return;
  hwnd->destroying = true;
  MarkDirty(hwnd);
  // Owned top-level windows (tooltips, boxes) go first, as Windows does.
  std::vector<HWND> owned;
  // Collected first, because each destruction erases from g_live and would upset a loop over it.
  // The children are copied below for the same reason.
  for (HWND w : g_live)
    if (w->owner == hwnd) owned.push_back(w);
  for (HWND w : owned) DestroyWindowHandle(w);
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children = hwnd->children;
  for (HWND c : children) DestroyWindowHandle(c);
  ForgetTimers(hwnd);
  if (GetCapture() == hwnd) ReleaseCapture();
  ForgetPostedMessages(hwnd);
  if (hwnd->parent) {
    auto& sib = hwnd->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
  }
  FocusWindowGone(hwnd);
  AccessibleWindowGone(hwnd);
  if (hwnd->native) CurrentBackend().DestroyNative(hwnd->native);
  ReleaseFrame(hwnd);
  if (hwnd->freeExtra) hwnd->freeExtra(hwnd);
  g_live.erase(hwnd);
  CWnd* wnd = hwnd->wnd;
  if (wnd) {
    // The object is cut loose before PostNcDestroy, which may delete it, so wnd isn't touched
    // afterwards.
    wnd->m_hWnd = nullptr;
    wnd->PostNcDestroy();
  }
  delete hwnd;
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && hwnd->parent) hwnd = hwnd->parent;
  return hwnd;
}

// Adds up offsets and borders from the top down. In a borderless frame, a bordered child at
// (10,20) has its client origin at (11,21), and a borderless grandchild at (5,5) in it starts at
// (16,26).
CPoint FrameOrigin(HWND hwnd) {
  if (!hwnd->parent) return CPoint(BorderOf(hwnd), BorderOf(hwnd));
  CPoint p = FrameOrigin(hwnd->parent);
  return CPoint(p.x + hwnd->rect.left + BorderOf(hwnd), p.y + hwnd->rect.top + BorderOf(hwnd));
}

CPoint ScreenOrigin(HWND hwnd) {
  HWND top = TopLevelOf(hwnd);
  CPoint f = FrameOrigin(hwnd);
  return CPoint(top->rect.left + f.x, top->rect.top + f.y);
}

void MarkDirty(HWND hwnd) {
  HWND top = TopLevelOf(hwnd);
  if (top) top->needsPaint = true;
}

}  // namespace keld::gui
