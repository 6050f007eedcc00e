/*
 * Keeps the tools of a tooltip control and decides when its window shows and hides. CToolTipCtrl
 * edits the tool list, while TooltipClassProc reacts to mouse messages that the owner relays with
 * TTM_RELAYEVENT. A move onto another tool hides the tip and starts the show timer; when that
 * fires, Show gets the text, places the window and starts the pop timer, which hides it again.
 * Both sides reach the same TipState through the window handle, and g_shownTip is shared between
 * tooltip windows so that showing one hides the other.
 */
#include "platform/gui/ToolTip.h"

#include "platform/gui/ToolTipText.h"

#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/MonitorPlacement.h"
#include "platform/gui/standin/WndInternal.h"

#include <algorithm>
#include <cstring>

using namespace keld::gui;

namespace {

struct Tool {
  HWND owner;     // receives TTN_NEEDTEXTA
  UINT_PTR id;    // the tool window when byWindow
  bool byWindow;
  CRect rect;     // owner's client coordinates, when not byWindow
  CString text;
  bool callback;
};

struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  // An index into tools, or -1 for none. Erasing a tool shifts the indexes, so DelTool resets it;
  // Show uses it without a check against the size.
  int hovered = -1;  // tool under the pointer
  bool shown = false;
};

const UINT_PTR kShowTimer = 1;
const UINT_PTR kPopTimer = 2;

// The tip on screen: one at a time, a newer one hides it (a link's own tip and
// its dialog's tips are different controls, each seeing only its own tools).
HWND g_shownTip = nullptr;

// The state is made on first use and owned by the window handle. DestroyWindowHandle runs
// freeExtra, which also clears g_shownTip so that it can't point at a freed window.
TipState& StateOf(HWND hwnd) {
  if (!hwnd->extra) {
    hwnd->extra = new TipState;
    hwnd->freeExtra = [](HWND h) {
      if (g_shownTip == h) g_shownTip = nullptr;
      delete static_cast<TipState*>(h->extra);
    };
  }
  return *static_cast<TipState*>(hwnd->extra);
}

CString TextOf(HWND tip, const Tool& tool) {
  return tool.callback ? keld::gui::AskToolText(tip, tool.owner, tool.id) : tool.text;
}

// The tool under a relayed mouse message's point.
int ToolAt(TipState& state, const MSG& msg) {
  CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  // Rectangle tools are tried first, so an area inside a window wins over a tool for the whole
  // window. Among overlapping rectangles the one added first wins.
  for (std::size_t i = 0; i < state.tools.size(); ++i) {
    const Tool& t = state.tools[i];
    if (!t.byWindow && msg.hwnd == t.owner && t.rect.PtInRect(pt)) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < state.tools.size(); ++i) {
    const Tool& t = state.tools[i];
    if (!t.byWindow) continue;
    HWND toolWnd = reinterpret_cast<HWND>(t.id);
    if (msg.hwnd == toolWnd) return static_cast<int>(i);
    // A tool window that lets the mouse through (a plain static) is found by its
    // place in the window that gets the message instead.
    if (IsWindow(toolWnd) && msg.hwnd == t.owner && toolWnd->parent == t.owner && IsWindowVisible(toolWnd) &&
        CRect(toolWnd->rect).PtInRect(pt))
      return static_cast<int>(i);
  }
  return -1;
}

// Leaves hovered as it is, so a tip that timed out stays away until the pointer moves to another
// tool or off this one. A pending show timer is left running too; callers that need it stopped
// kill it themselves.
void Hide(HWND tip, TipState& state) {
  CWnd* w = CWnd::FromHandle(tip);
  w->KillTimer(kPopTimer);
  if (g_shownTip == tip) g_shownTip = nullptr;
  if (state.shown) {
    state.shown = false;
    w->ShowWindow(SW_HIDE);
  }
}

void Show(HWND tip, TipState& state) {
  if (state.hovered < 0 || !state.active) return;
  // The text is asked for at each showing, so a callback tool can answer differently every time.
  // An empty answer shows nothing.
  CString text = TextOf(tip, state.tools[state.hovered]);
  if (text.IsEmpty()) return;
  tip->text = text;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // This DC is for measuring only; the drawing happens later in WM_PAINT from tip->text.
  HDC probe = GetDC(tip);
  SelectObject(probe, font);
  SIZE ext{0, 0};
  GetTextExtentPoint32A(probe, text.GetString(), text.GetLength(), &ext);
  DeleteDC(probe);
  CPoint p = DesignPointerPos();
  CRect monitor = MonitorForPlacement(CRect(p.x, p.y, p.x + 1, p.y + 1));
  // Text of 100 by 13 gives a window of 108 by 17. With the pointer at y 1070 and the monitor
  // ending at 1080, the tip would span 1090 to 1107, so it moves by 1070 - 4 - 1107 = -41 and ends
  // at 1066, four units above the pointer.
  CRect r(CPoint(p.x, p.y + 20), CSize(ext.cx + 8, ext.cy + 4));
  // Below the pointer, or above it where the monitor ends; always whole on it.
  if (r.bottom > monitor.bottom) r.OffsetRect(0, p.y - 4 - r.bottom);
  r = KeptInside(r, monitor);
  if (g_shownTip && g_shownTip != tip && IsWindow(g_shownTip)) Hide(g_shownTip, StateOf(g_shownTip));
  g_shownTip = tip;
  CWnd* w = CWnd::FromHandle(tip);
  // Placed before it is shown, so it doesn't appear first at its old position.
  w->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER);
  w->ShowWindow(SW_SHOWNA);  // a tip never takes the keyboard
  state.shown = true;
  w->SetTimer(kPopTimer, TTDT_AUTOPOP_MS);
}

// Id 0 looks for a tool that is the window itself, another id for a rectangle tool owned by the
// window. The pointer leads into the vector and holds only until tools are added or erased.
Tool* FindTool(TipState& state, HWND wnd, UINT_PTR id) {
  for (auto& t : state.tools) {
    if (id == 0 && t.byWindow && t.id == reinterpret_cast<UINT_PTR>(wnd)) return &t;
    if (id != 0 && !t.byWindow && t.owner == wnd && t.id == id) return &t;
  }
  return nullptr;
}

}  // namespace

namespace keld::gui {

LRESULT TooltipClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TipState& state = StateOf(hwnd);
  switch (message) {
    case TTM_ACTIVATE:
      state.active = wParam != 0;
      if (!state.active) Hide(hwnd, state);
      return 0;
    case TTM_RELAYEVENT: {
      auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (!msg) return 0;
      CWnd* w = CWnd::FromHandle(hwnd);
      switch (msg->message) {
        case WM_MOUSEMOVE: {
          int tool = ToolAt(state, *msg);
          // Moves within the same tool change nothing, so they neither restart the delay nor hide
          // a tip already showing.
          if (tool != state.hovered) {
            Hide(hwnd, state);
            state.hovered = tool;
            if (tool >= 0) w->SetTimer(kShowTimer, TTDT_INITIAL_MS);
            else w->KillTimer(kShowTimer);
          }
          return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
          // A click also cancels a tip still waiting to show. Since hovered stays set, resting on
          // the same tool doesn't bring it back.
          Hide(hwnd, state);
          w->KillTimer(kShowTimer);
          return 0;
        default: return 0;
      }
    }
    case WM_TIMER: {
      CWnd* w = CWnd::FromHandle(hwnd);
      // Killing the timer first makes both timers fire once per start.
      w->KillTimer(wParam);
      if (wParam == kShowTimer) Show(hwnd, state);
      else Hide(hwnd, state);
      return 0;
    }
    // The tip lets the mouse through, so it doesn't take moves away from the window beneath it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      HDC dc = hwnd->paintDC;
      if (!dc) return 0;
      CRect client(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
      HBRUSH edge = CreateSolidBrush(RGB(118, 118, 118));
      // The whole area gets the edge colour, then all but one unit on each side is filled over,
      // which leaves the border.
      FillRect(dc, &client, edge);
      DeleteObject(edge);
      CRect inner = client;
      inner.DeflateRect(1, 1);
      FillRect(dc, &inner, GetSysColorBrush(COLOR_INFOBK));
      SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
      DrawTextA(dc, hwnd->text.GetString(), hwnd->text.GetLength(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return 0;
    }
    default: return BaseWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace keld::gui

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, KELD_TOOLTIP_CLASS, "", WS_POPUP | style, CRect(0, 0, 1, 1),
                  parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, LPCRECT toolRect, UINT_PTR toolId) {
  if (!m_hWnd || !wnd || !wnd->m_hWnd) return FALSE;
  Tool tool{};
  if (toolId == 0 && !toolRect) {
    // The parent becomes the owner so that ToolAt can match messages the parent receives for a
    // control that lets the mouse through. A window without a parent is its own owner.
    tool.owner = ::GetParent(wnd->m_hWnd) ? ::GetParent(wnd->m_hWnd) : wnd->m_hWnd;
    tool.id = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    tool.byWindow = true;
  } else {
    tool.owner = wnd->m_hWnd;
    tool.id = toolId;
    if (toolRect) tool.rect = *toolRect;
    else wnd->GetClientRect(&tool.rect);
  }
  // LPSTR_TEXTCALLBACK is a marker compared by address; it must not be read as a string.
  tool.callback = text == LPSTR_TEXTCALLBACK;
  if (!tool.callback) tool.text = text ? text : "";
  StateOf(m_hWnd).tools.push_back(tool);
  return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  if (!m_hWnd || !wnd) return;
  TipState& state = StateOf(m_hWnd);
  Tool* t = FindTool(state, wnd->m_hWnd, toolId);
  if (!t) return;
  state.tools.erase(state.tools.begin() + (t - state.tools.data()));
  state.hovered = -1;
  Hide(m_hWnd, state);
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId) {
  if (!m_hWnd || !wnd) return;
  if (Tool* t = FindTool(StateOf(m_hWnd), wnd->m_hWnd, toolId)) {
    t->callback = text == LPSTR_TEXTCALLBACK;
    // A tip already on screen keeps its old text, because Show copied that into the window; the
    // new one appears at the next showing.
    t->text = t->callback ? "" : (text ? text : "");
  }
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR toolId) {
  text.Empty();
  if (!m_hWnd || !wnd) return;
  if (Tool* t = FindTool(StateOf(m_hWnd), wnd->m_hWnd, toolId)) text = TextOf(m_hWnd, *t);
}

int CToolTipCtrl::GetToolCount() const { return m_hWnd ? static_cast<int>(StateOf(m_hWnd).tools.size()) : 0; }

void CToolTipCtrl::Pop() {
  if (m_hWnd) Hide(m_hWnd, StateOf(m_hWnd));
}
