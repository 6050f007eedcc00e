// The link suites' dialog: two hyperlinks, a link button and two text statics
// over a plain picture, opened once for each case.
#ifndef KELD_TESTS_UI_LINKDIALOGFIXTURE_H
#define KELD_TESTS_UI_LINKDIALOGFIXTURE_H

#include "tests/gui/HeadlessFixture.h"
#include "ui/HyperLink.h"
#include "ui/LinkButton.h"
#include "ui/TextStatic.h"

#include <OstrelKeld/BMPDialogHelper.h>

// Opens a dialog with five controls from an in-memory template, so the link classes can be tested
// without a dialog resource. The ids 101 to 105 tie the parts together: kItems creates a plain
// STATIC for each, and DoDataExchange attaches the member of the matching class to it while the
// dialog opens. SetUp opens a new dialog before each test and pumps messages, so a test starts
// with its controls attached.
inline constexpr DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP;

inline const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "Docs", 101, kText | SS_LEFT, 0, 20, 20, 120, 12},
    {"STATIC", "", 102, kText | SS_LEFT, 0, 20, 40, 120, 12},
    {"STATIC", "Remind Me Later", 103, kText | SS_LEFT, WS_EX_TRANSPARENT, 20, 60, 90, 10},
    {"STATIC", "A long placeholder text here", 104, kText | SS_RIGHT | WS_BORDER, 0, 150, 80, 110, 10},
    {"STATIC", "Label", 105, kText | SS_LEFT, 0, 150, 100, 100, 12},
};
// The 5 is the entry count of kItems and has to change with it.
inline const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT, 0, 0, 0, 319, 186, "", 8, FW_NORMAL, "MS Shell Dlg",
                                 kItems, 5};

class LinkDialog : public PictureDialog {
public:
  CHyperLink m_link;       // 101, text "Docs", no target
  CHyperLink m_link2;      // 102, empty text, target set before attaching
  CLinkButton m_button;    // 103
  CTextStatic m_right;     // 104
  CTextStatic m_label;     // 105
  int m_commands = 0;
  UINT m_lastCommand = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 101, m_link);
    DDX_Control(dx, 102, m_link2);
    DDX_Control(dx, 103, m_button);
    DDX_Control(dx, 104, m_right);
    DDX_Control(dx, 105, m_label);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    ++m_commands;
    // WM_COMMAND carries the control's id in the low word; the notification code in the high word
    // is dropped.
    m_lastCommand = LOWORD(wParam);
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnMouseMove(UINT flags, CPoint point) override {
    m_button.MouseLeft(this);
    CDialog::OnMouseMove(flags, point);
  }
};

class LinkTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The target has to be set before Open, since attaching happens there and control 102 has no
    // text of its own.
    dlg.m_link2.SetTarget("index.htm");
    ASSERT_TRUE(dlg.Open(&kTemplate));
    gui->Pump();
  }
  CRect WindowRectInParent(CWnd& control) {
    CRect r;
    control.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
  }
  CSize Extent(CWnd& control, CFont& font, const char* text) {
    CClientDC dc(&control);
    dc.SelectObject(&font);
    return dc.GetTextExtent(CString(text));
  }
  HGDIOBJ FontOf(CWnd& control) { return control.GetFont() ? control.GetFont()->m_hObject : nullptr; }

  LinkDialog dlg;
};

#endif
