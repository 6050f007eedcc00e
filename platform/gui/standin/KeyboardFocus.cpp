#include "platform/gui/KeyboardFocus.h"

#include "platform/gui/standin/Accessibility.h"
#include "platform/gui/standin/WndInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace keld::gui;

namespace {

HWND g_focus = nullptr;
bool g_shift = false;

bool Focusable(HWND w) {
  return (w->style & WS_TABSTOP) && IsWindowVisible(w) && !(w->style & WS_DISABLED);
}

std::vector<HWND> TabStops(HWND dialog) {
  std::vector<HWND> stops;
  for (HWND c : dialog->children)
    if (Focusable(c)) stops.push_back(c);
  return stops;
}

// Where the text of a control lies in it (a focus rectangle frames the text,
// not a wider window around it).
CRect TextBounds(HWND control) {
  CRect client(0, 0, control->rect.Width(), control->rect.Height());
  if (control->text.IsEmpty()) return client;
  HDC dc = GetDC(control);
  if (!dc) return client;
  SelectObject(dc, control->font ? static_cast<HGDIOBJ>(control->font) : GetStockObject(DEFAULT_GUI_FONT));
  CRect text(0, 0, 0, 0);
  DrawTextA(dc, control->text.GetString(), control->text.GetLength(), &text, DT_CALCRECT | DT_SINGLELINE);
  DeleteDC(dc);
  int w = std::min(text.Width(), client.Width());
  int h = std::min(text.Height(), client.Height());
  DWORD type = control->style & SS_TYPEMASK;
  if (control->className == "button") return client;
  int left = type == SS_RIGHT ? client.right - w : type == SS_CENTER ? (client.Width() - w) / 2 : 0;
  return CRect(left, 0, left + w, h);
}

// Until the keyboard moves about in a window its focus is not shown, and a key
// that would act on the focused control cannot know what it acts on.
bool FocusHidden(HWND top) { return (SendMessageA(top, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0; }

void ShowFocusCues(HWND dialog) {
  SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool IsArrowKey(unsigned key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

}  // namespace

namespace keld::gui {

void ActivateControl(HWND control) {
  HWND parent = control->parent;
  if (!parent) return;
  UINT code = control->className == "button" ? BN_CLICKED : STN_CLICKED;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(control->id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace keld::gui

HWND SetFocus(HWND hwnd) {
  HWND old = g_focus;
  if (hwnd && !IsWindow(hwnd)) return old;
  g_focus = hwnd;
  if (IsWindow(old)) MarkDirty(old);
  if (hwnd) MarkDirty(hwnd);
  AccessibleFocusChanged(old, hwnd);
  return old;
}

HWND GetFocus() { return IsWindow(g_focus) ? g_focus : nullptr; }

short GetKeyState(int virtualKey) { return virtualKey == VK_SHIFT && g_shift ? static_cast<short>(0x8000) : 0; }

namespace keld::gui {

bool DialogKey(HWND dialog, unsigned key, bool shift) {
  HWND focus = GetFocus();
  if (focus && TopLevelOf(focus) != dialog) focus = nullptr;
  if (key == VK_TAB) {
    std::vector<HWND> stops = TabStops(dialog);
    ShowFocusCues(dialog);
    if (stops.empty()) return true;
    auto at = std::find(stops.begin(), stops.end(), focus);
    std::size_t next;
    if (at == stops.end()) next = shift ? stops.size() - 1 : 0;
    else {
      std::size_t i = static_cast<std::size_t>(at - stops.begin());
      next = shift ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
    }
    SetFocus(stops[next]);
    return true;
  }
  if (IsArrowKey(key)) {
    // Every control is a group of its own: the arrows move nothing, but they are
    // the keyboard in use all the same.
    ShowFocusCues(dialog);
    return true;
  }
  // A first key on a link (typed for another window, or to be rid of this one)
  // dismisses the window as Esc does instead of choosing what it cannot see; a
  // button shows its focus itself.
  if ((key == VK_RETURN || key == VK_SPACE) && focus && focus != dialog && Focusable(focus) &&
      focus->className == "static" && FocusHidden(dialog)) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    return true;
  }
  if ((key == VK_RETURN || key == VK_SPACE) && focus && focus != dialog && Focusable(focus)) {
    ActivateControl(focus);
    return true;
  }
  if (key == VK_RETURN) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    return true;
  }
  if (key == VK_ESCAPE) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    return true;
  }
  return false;
}

CRect FocusRectOf(HWND top) {
  HWND focus = GetFocus();
  if (!focus || TopLevelOf(focus) != top || focus == top || FocusHidden(top) || !Focusable(focus))
    return CRect();
  CRect r = TextBounds(focus);
  CPoint o = FrameOrigin(focus);
  r.OffsetRect(o);
  r.InflateRect(2, 1);
  CRect client(0, 0, top->rect.Width(), top->rect.Height());
  r.left = std::max(r.left, client.left);
  r.top = std::max(r.top, client.top);
  r.right = std::min(r.right, client.right);
  r.bottom = std::min(r.bottom, client.bottom);
  return r;
}

void SetShiftHeld(bool held) { g_shift = held; }

void FocusFirstTabStop(HWND dialog) {
  HWND focus = GetFocus();
  if (focus && TopLevelOf(focus) == dialog) return;
  std::vector<HWND> stops = TabStops(dialog);
  SetFocus(stops.empty() ? dialog : stops.front());
}

void FocusWindowGone(HWND hwnd) {
  if (g_focus == hwnd) g_focus = nullptr;
}

}  // namespace keld::gui
