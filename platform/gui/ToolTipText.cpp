/*
 * Gets a tool's tip text by sending its owner a synchronous WM_NOTIFY and copying the answer out
 * of the stack-held request.
 */
#include "platform/gui/ToolTipText.h"

namespace keld::gui {

CString AskToolText(HWND tip, HWND owner, UINT_PTR toolId) {
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = toolId;
  info.hdr.code = TTN_NEEDTEXTA;
  info.lpszText = info.szText;
  SendMessageA(owner, WM_NOTIFY, toolId, reinterpret_cast<LPARAM>(&info));
  if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKA) return CString();
  // Terminates an answer that filled szText to its last byte.
  info.szText[sizeof(info.szText) - 1] = '\0';
  return CString(info.lpszText);
}

}  // namespace keld::gui
