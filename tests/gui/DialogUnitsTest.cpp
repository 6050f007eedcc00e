// What is the same on every window system: a template's dialog units become
// pixels with its font's base units, and the host's main window is found from
// the library's module state.
#include "tests/gui/WindowSystemFixture.h"

#include <OstrelKeld/classlib/ModuleState.h>
#include <OstrelKeld/classlib/WinApp.h>

#include <gtest/gtest.h>

namespace {

const DWORD kText = WS_CHILD | WS_VISIBLE;
const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "Message", 4063, kText | SS_LEFT, WS_EX_TRANSPARENT, 15, 95, 292, 8},
    {"STATIC", "[X]", 4065, kText | SS_NOTIFY, 0, 305, 3, 10, 8},
};
const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT | DS_FIXEDSYS, 0, 0, 0, 319, 186, "", 8, FW_NORMAL,
                                 "MS Shell Dlg", kItems, 2};

}  // namespace

TEST_F(WindowSystemTest, TemplateUnitsBecomePixelsWithTheFontsBaseUnits) {
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(&kTemplate));
  LOGFONTA lf{};
  dlg.GetFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -11);  // 8 points at 96 dpi
  CSize base = DialogBaseUnitsOf(static_cast<HFONT>(dlg.GetFont()->m_hObject), 96);
  EXPECT_GE(base.cx, 5);
  EXPECT_LE(base.cx, 8);
  EXPECT_GE(base.cy, 11);
  EXPECT_LE(base.cy, 15);

  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(client.Width(), MulDiv(319, base.cx, 4));
  EXPECT_EQ(client.Height(), MulDiv(186, base.cy, 8));
  CWnd* message = dlg.GetDlgItem(4063);
  ASSERT_NE(message, nullptr);
  CRect r;
  message->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(MulDiv(15, base.cx, 4), MulDiv(95, base.cy, 8), MulDiv(307, base.cx, 4), MulDiv(103, base.cy, 8)));
  // The dialog manager of Windows adds WS_EX_NOPARENTNOTIFY of its own.
  EXPECT_TRUE(message->GetExStyle() & WS_EX_TRANSPARENT);
  CString text;
  message->GetWindowText(text);
  EXPECT_STREQ(text, "Message");
}

TEST_F(WindowSystemTest, TheMainWindowIsTheHostApplicationsInEveryModuleState) {
  CWinApp hostApp("Host");
  CWnd mainWnd;
  ASSERT_TRUE(mainWnd.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  hostApp.m_pMainWnd = &mainWnd;
  EXPECT_EQ(AfxGetMainWnd(), &mainWnd);
  {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());  // as the library's dialogs run
    EXPECT_EQ(AfxGetMainWnd(), &mainWnd);
  }
  hostApp.m_pMainWnd = nullptr;
}

