// CToolTipCtrl over the common controls' tooltips.
#include "platform/gui/ToolTip.h"

#include "platform/gui/ToolTipText.h"

#include <commctrl.h>

namespace {

// A tool by window (no ID, no rectangle) belongs to the window's parent, which is
// asked for its text; others belong to the window given.
TOOLINFOA ToolInfo(CWnd* wnd, UINT_PTR toolId, bool byWindowWhenNoId) {
  // The control identifies a tool by the pair of hwnd and uId, so deleting, updating or reading
  // one works only with the same pair it was added under.
  TOOLINFOA info{};
  info.cbSize = sizeof(info);
  HWND tool = wnd->m_hWnd;
  if (toolId == 0 && byWindowWhenNoId) {
    HWND parent = ::GetParent(tool);
    info.hwnd = parent ? parent : tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.uFlags = TTF_IDISHWND;
  } else {
    info.hwnd = tool;
    info.uId = toolId;
  }
  return info;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // The class is the common controls', which the first window's creation registers.
  CRect none(0, 0, 0, 0);
  if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | style, none, parent,
                0))
    return FALSE;
  SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, TTDT_INITIAL_MS);
  SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, TTDT_AUTOPOP_MS);
  return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, LPCRECT toolRect, UINT_PTR toolId) {
  if (!m_hWnd || !wnd || !wnd->m_hWnd) return FALSE;
  // A rectangle rules out the whole-window form even when toolId is 0, because the control ignores
  // the rectangle of a tool identified by its window.
  TOOLINFOA info = ToolInfo(wnd, toolId, toolRect == nullptr);
  if (!(info.uFlags & TTF_IDISHWND)) {
    if (toolRect) info.rect = *toolRect;
    else ::GetClientRect(wnd->m_hWnd, &info.rect);
  }
  info.lpszText = const_cast<char*>(text ? text : "");
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
  if (!m_hWnd || !wnd) return;
  TOOLINFOA info = ToolInfo(wnd, toolId, true);
  SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId) {
  if (!m_hWnd || !wnd) return;
  TOOLINFOA info = ToolInfo(wnd, toolId, true);
  info.lpszText = const_cast<char*>(text ? text : "");
  SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR toolId) {
  // Emptied first, so the early return below leaves an empty text and not the caller's old one.
  text.Empty();
  if (!m_hWnd || !wnd) return;
  TOOLINFOA info = ToolInfo(wnd, toolId, true);
  // Texts are at most INFOTIPSIZE (1024) characters in the control.
  char buffer[1025] = "";
  info.lpszText = buffer;
  // The limit passed is 1024 of the 1025 bytes, and the last byte is then set to zero, so the
  // buffer ends inside its bounds whatever the control wrote.
  SendMessage(TTM_GETTEXTA, sizeof(buffer) - 1, reinterpret_cast<LPARAM>(&info));
  buffer[sizeof(buffer) - 1] = '\0';
  // A tool whose text comes on demand has none stored.
  text = buffer[0] ? CString(buffer) : keld::gui::AskToolText(m_hWnd, info.hwnd, info.uId);
}

int CToolTipCtrl::GetToolCount() const {
  // Before creation there is no window to ask, and the count is 0.
  return m_hWnd ? static_cast<int>(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

void CToolTipCtrl::Pop() {
  if (m_hWnd) SendMessage(TTM_POP);
}
