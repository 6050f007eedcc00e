#include "platform/gui/HostWindow.h"

#include "platform/gui/Wnd.h"

CWnd* KeldWndFromHandle(HWND hwnd) { return hwnd ? CWnd::FromHandle(hwnd) : nullptr; }
