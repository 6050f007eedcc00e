// What every window class does with the messages it leaves alone.
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/standin/Accessibility.h"
#include "platform/gui/standin/CodePage.h"
#include "platform/gui/standin/WndInternal.h"

#include <algorithm>
#include <cstring>

namespace keld::gui {

LRESULT BaseWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      hwnd->text = reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "";
      // A top-level window's text is its title for the window manager.
      if (hwnd->native) CurrentBackend().SetNativeTitle(hwnd->native, AnsiToUtf8(hwnd->text.GetString(), -1).c_str());
      MarkDirty(hwnd);
      AccessibleNameChanged(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      auto* out = reinterpret_cast<char*>(lParam);
      std::size_t n = std::min<std::size_t>(wParam - 1, hwnd->text.GetLength());
      std::memcpy(out, hwnd->text.GetString(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return hwnd->text.GetLength();
    case WM_SETFONT:
      hwnd->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) MarkDirty(hwnd);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(hwnd->font);
    case WM_NCHITTEST: return HTCLIENT;
    case WM_SETCURSOR:
      // A parent may choose the cursor for its children first.
      if (hwnd->parent && SendMessageA(hwnd->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (!hwnd->parent) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return FALSE;
    case WM_ERASEBKGND: return 0;
    case WM_CHANGEUISTATE:
      // A child asks its parent; the top-level window changes the whole tree.
      if (hwnd->parent) return SendMessageA(hwnd->parent, message, wParam, lParam);
      return SendMessageA(hwnd, WM_UPDATEUISTATE, wParam, lParam);
    case WM_UPDATEUISTATE: {
      unsigned flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
      unsigned before = hwnd->uiState;
      if (LOWORD(wParam) == UIS_SET) hwnd->uiState |= flags;
      else if (LOWORD(wParam) == UIS_CLEAR) hwnd->uiState &= ~flags;
      if (hwnd->uiState != before) MarkDirty(hwnd);
      std::vector<HWND> children = hwnd->children;
      for (HWND c : children)
        if (g_live.count(c)) SendMessageA(c, message, wParam, lParam);
      return 0;
    }
    case WM_QUERYUISTATE: return hwnd->uiState;
    case WM_CLOSE: DestroyWindowHandle(hwnd); return 0;
    case WM_KELD_ACCESSIBLEACTION: ActivateControl(hwnd); return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default: return 0;
  }
}

}  // namespace keld::gui
