// CToolTipCtrl: tips for tools given by ID and rectangle or by window, with fixed
// texts or texts asked for on demand (TTN_NEEDTEXTA), shown after the usual hover
// delay from the messages relayed to it.
#ifndef KELD_GUI_TOOLTIP_H
#define KELD_GUI_TOOLTIP_H

#include "platform/gui/Wnd.h"

// The common controls' names: the SDK's on Windows.
#ifdef _WIN32
#  include <commctrl.h>
#else
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTN_NEEDTEXTA (0U - 520U)
#define TTN_GETDISPINFOA TTN_NEEDTEXTA
#define LPSTR_TEXTCALLBACKA (reinterpret_cast<char*>(-1))
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA
#define TTF_IDISHWND 0x0001

struct NMTTDISPINFOA {
  NMHDR hdr;
  char* lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
typedef NMTTDISPINFOA TOOLTIPTEXTA;
typedef NMTTDISPINFOA TOOLTIPTEXT;
#endif

// The tip's delays.
#define TTDT_INITIAL_MS 500
#define TTDT_AUTOPOP_MS 5000

class CToolTipCtrl : public CWnd {
public:
  BOOL Create(CWnd* parent, DWORD style = 0);
  // nIDTool 0 and no rectangle: the tool is the window itself.
  BOOL AddTool(CWnd* wnd, const char* text = LPSTR_TEXTCALLBACK, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId = 0);
  // The text a tool shows now (asking the owner when it is supplied on demand).
  void GetText(CString& text, CWnd* wnd, UINT_PTR toolId = 0);
  int GetToolCount() const;
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void Pop();
};

#endif
