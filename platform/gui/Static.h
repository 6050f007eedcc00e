// CStatic and CButton, the two standard controls the dialogs use.
#ifndef KELD_GUI_STATIC_H
#define KELD_GUI_STATIC_H

#include "platform/gui/Wnd.h"

class CStatic : public CWnd {
public:
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return CWnd::Create("STATIC", text, style, rect, parent, id);
  }
};

class CButton : public CWnd {
public:
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("BUTTON", text, style, rect, parent, id);
  }
};

#endif
