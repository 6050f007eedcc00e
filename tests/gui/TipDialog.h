// Tips of plain labels asked for on demand, as the about box keeps them: the
// label (control 4063 of the template) lets the mouse through, so the dialog
// relays its own messages to the tip.
#ifndef KELD_TESTS_GUI_TIPDIALOG_H
#define KELD_TESTS_GUI_TIPDIALOG_H

#include "tests/gui/HeadlessFixture.h"

#include "platform/gui/ToolTip.h"

#include <cstdio>

class TipDialog : public PictureDialog {
public:
  CToolTipCtrl m_tip;
  int m_asked = 0;
  // The tip's text; when empty, "Tip of <control id>".
  CString m_text;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_tip.Create(this);
    m_tip.Activate(TRUE);
    m_tip.AddTool(GetDlgItem(4063), LPSTR_TEXTCALLBACK);
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (m_tip.m_hWnd) m_tip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
  }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    if (info->hdr.code != TTN_NEEDTEXTA) return FALSE;
    ++m_asked;
    if (m_text.IsEmpty()) {
      int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(info->hdr.idFrom));
      std::snprintf(info->szText, sizeof(info->szText), "Tip of %d", id);
    } else {
      std::snprintf(info->szText, sizeof(info->szText), "%s", m_text.GetString());
    }
    *result = 0;
    return TRUE;
  }
};

#endif
