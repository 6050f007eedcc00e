// The new-version window's focus frame as the headless backend draws it.
#include "tests/ui/DialogTestSupport.h"

#include "upgrade/UpgradeNotify.h"

#include "platform/gui/KeyboardFocus.h"

#include "res/ResourceIds.h"

namespace {

class NotifyFocusTest : public LogoDialogTest {
protected:
  void SetUp() override {
    LogoDialogTest::SetUp();
    InitWithLogo("Ze$de32");
  }
};

// The focus shows once the keyboard is used, framing the focused link's text.
TEST_F(NotifyFocusTest, TheFocusRectangleShowsAfterTheFirstTab) {
  CUpgradeNotify dlg(&module, "9.0.0.0", logo.get(), nullptr);
  Open(dlg, IDD_UPGRADE_NOTIFY);
  EXPECT_TRUE(keld::gui::FocusRectOf(dlg.m_hWnd).IsRectEmpty());
  gui->PressKey(VK_TAB);
  CRect focus = keld::gui::FocusRectOf(dlg.m_hWnd);
  CRect link = InFrame(dlg.m_btnDownload);
  // Around the text, just outside it.
  EXPECT_EQ(focus.left, link.left - 2);
  EXPECT_LE(focus.right, link.right + 2);
  CClientDC dc(&dlg.m_btnDownload);
  dc.SelectObject(dlg.m_btnDownload.GetFont());
  EXPECT_EQ(focus.Width(), dc.GetTextExtent("Go to Download Page").cx + 4);
  EXPECT_LE(focus.top, link.top);
  EXPECT_GE(focus.bottom, link.bottom);
  // Its top edge is drawn: white dashes between dark ones, over the light panel.
  CRect edge(focus.left, focus.top, focus.right, focus.top + 1);
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, edge, RGB(255, 255, 255)), focus.Width() / 5);
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, edge, RGB(32, 32, 32)), focus.Width() / 5);
}

}  // namespace
