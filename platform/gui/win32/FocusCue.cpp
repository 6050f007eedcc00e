/*
 * Keeps a record, per top-level window, of which keyboard cues are hidden, and draws the focus
 * rectangle for statics the keyboard can reach. UiStateMessage stores the UISF_ flags as a window
 * property; FocusCuesHidden asks for them by message, and a change to them invalidates the cue of
 * the focused control. PaintWithFocusCue then draws it after the window's own paint. Both the
 * invalidated and the drawn rectangle come from FocusCueRect, so they match while the control's
 * text and place stay the same.
 */
#include "platform/gui/win32/FocusCue.h"

#include <algorithm>
#include <string>

namespace keld::gui::win32 {

namespace {

HWND TopOf(HWND hwnd) { return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr; }

// One more than the UISF_ flags, so that a window told nothing has no property.
const char kUiStateProperty[] = "OstrelKeld.UiState";

unsigned StoredUiState(HWND top) {
  auto stored = reinterpret_cast<UINT_PTR>(GetPropA(top, kUiStateProperty));
  return stored ? static_cast<unsigned>(stored - 1) : 0;
}

bool IsCueKey(WPARAM key) {
  return key == VK_TAB || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

}  // namespace

bool IsKeyboardLink(HWND hwnd) {
  // Room for "Static" plus one more character: a longer class name is cut to seven characters and
  // still compares unequal.
  char name[8] = "";
  GetClassNameA(hwnd, name, sizeof name);
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  return lstrcmpiA(name, "Static") == 0 && (style & WS_TABSTOP) && (style & WS_CHILD);
}

bool FocusCuesHidden(HWND hwnd) {
  HWND top = TopOf(hwnd);
  return top && (SendMessageA(top, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void HideFocusCues(HWND dialog) {
  SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

void ShowFocusCuesOnKey(HWND hwnd, const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !IsCueKey(msg->wParam)) return;
  if (HWND top = TopOf(hwnd)) SendMessageA(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool UiStateMessage(HWND top, UINT message, WPARAM wParam, LRESULT& result) {
  switch (message) {
    case WM_CHANGEUISTATE:
      // Sent back to the same window, so the change arrives at the WM_UPDATEUISTATE case below and
      // also reaches default processing.
      result = SendMessageA(top, WM_UPDATEUISTATE, wParam, 0);
      return true;
    case WM_QUERYUISTATE:
      result = StoredUiState(top);
      return true;
    case WM_UPDATEUISTATE: {
      unsigned flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
      unsigned before = StoredUiState(top);
      // With both cues hidden, before is 3; UIS_CLEAR of UISF_HIDEFOCUS (1) leaves 2, which is
      // stored as 3. Actions other than set and clear change nothing.
      unsigned after = LOWORD(wParam) == UIS_SET ? before | flags : LOWORD(wParam) == UIS_CLEAR ? before & ~flags : before;
      if (after != before) {
        SetPropA(top, kUiStateProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(after) + 1));
        HWND focus = GetFocus();
        if (focus && IsChild(top, focus)) InvalidateFocusCue(focus);
      }
      return false;
    }
    default: return false;
  }
}

void ForgetUiState(HWND top) { RemovePropA(top, kUiStateProperty); }

RECT FocusCueRect(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  RECT text = client;
  int length = GetWindowTextLengthA(control);
  if (length > 0) {
    std::string s(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, s.data(), length + 1);
    HDC dc = GetDC(control);
    // A control with no font set answers 0; selecting that fails and the DC keeps its default
    // system font.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT measured{0, 0, 0, 0};
    DrawTextA(dc, s.c_str(), length, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    int w = std::min<int>(measured.right - measured.left, client.right);
    int h = std::min<int>(measured.bottom - measured.top, client.bottom);
    LONG type = GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK;
    // Centred text 40 wide in a client 100 wide runs from 30 to 70; w is already clamped to the
    // client, so left is never negative.
    int left = type == SS_RIGHT ? client.right - w : type == SS_CENTER ? (client.right - w) / 2 : 0;
    text = RECT{left, 0, left + w, h};
  }
  // Around the text, just outside it, inside the window.
  HWND top = TopOf(control);
  MapWindowPoints(control, top, reinterpret_cast<POINT*>(&text), 2);
  InflateRect(&text, 2, 1);
  RECT topClient{};
  GetClientRect(top, &topClient);
  IntersectRect(&text, &text, &topClient);
  return text;
}

void InvalidateFocusCue(HWND control) {
  if (!IsKeyboardLink(control)) return;
  RECT r = FocusCueRect(control);
  // The dialog has no WS_CLIPCHILDREN: the controls over the rectangle repaint too.
  InvalidateRect(TopOf(control), &r, TRUE);
}

LRESULT PaintWithFocusCue(HWND top, const std::function<LRESULT()>& paint) {
  HRGN painted = CreateRectRgn(0, 0, 0, 0);
  // Taken before paint(), because BeginPaint validates the update region and would leave nothing
  // to read afterwards.
  bool region = painted && GetUpdateRgn(top, painted, FALSE) != ERROR;
  LRESULT result = paint();
  HWND focus = GetFocus();
  // The cue inverts what is under it: drawn once over what the paint just drew,
  // never twice over what it left alone.
  if (region && focus && focus != top && IsChild(top, focus) && IsKeyboardLink(focus) && IsWindowVisible(focus) &&
      !FocusCuesHidden(top)) {
    RECT r = FocusCueRect(focus);
    HDC dc = GetDC(top);
    // The DC works on a copy of the region, so painted still has to be deleted below.
    SelectClipRgn(dc, painted);
    DrawFocusRect(dc, &r);
    ReleaseDC(top, dc);
  }
  if (painted) DeleteObject(painted);
  return result;
}

}  // namespace keld::gui::win32
