// The new-version window at 96 dpi, on the headless backend and over real
// windows: its layout and picture, its texts and links, dragging, the keyboard,
// and the four ways it closes.
#include "tests/ui/DialogTestSupport.h"

#include "upgrade/UpgradeNotify.h"

#include "res/ResourceIds.h"

#include <gmock/gmock.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using NotifyUnderTest = CancelCounting<CUpgradeNotify>;

class NotifyTest : public LogoDialogTest {
protected:
  // The product name set here ties in with the later click on "Go to Download Page", which expects
  // the address to lie under /software/ZESDE/.
  void SetUp() override {
    LogoDialogTest::SetUp();
    InitWithLogo("Ze$de32");
  }
};

// Positions are in client coordinates and right edges are exclusive. The close mark's right edge
// at 497 thus leaves 3 pixels of the 500, the same gap as above it, and the download link ends 24
// pixels short of the edge. The message and the first link share the left edge 189, and both links
// share the top 157.
TEST_F(NotifyTest, IsLaidOutAsDesignedAt96Dpi) {
  NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
  Open(dlg, IDD_UPGRADE_NOTIFY);
  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 500, 286));
  EXPECT_EQ(RectIn(dlg, dlg.m_stcClose).right, 497);
  EXPECT_EQ(RectIn(dlg, dlg.m_stcClose).top, 3);
  EXPECT_EQ(RectIn(dlg, dlg.m_stcMessage).TopLeft(), CPoint(189, 108));
  EXPECT_EQ(RectIn(dlg, dlg.m_btnRemindLater).TopLeft(), CPoint(189, 157));
  EXPECT_EQ(RectIn(dlg, dlg.m_btnDownload).right, 476);
  EXPECT_EQ(RectIn(dlg, dlg.m_btnDownload).top, 157);
}

TEST_F(NotifyTest, ShowsTheVersionOverThePictureWithTheLogo) {
  NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
  Open(dlg, IDD_UPGRADE_NOTIFY);
  CString text;
  dlg.m_stcMessage.GetWindowText(text);
  EXPECT_EQ(text, "A new version (9.0.0.0) is available.");
  LOGFONTA lf{};
  dlg.m_stcMessage.m_font.GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "Verdana");
  // 10 * 96 / 72 is 13.3, hence 13; the minus sign asks for a character height instead of a cell
  // height.
  EXPECT_EQ(lf.lfHeight, -13);  // 10 points at 96 dpi
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(dlg.m_stcMessage.GetTextColor(), RGB(0, 125, 195));
  // The colour above is what the control reports; this counts what reached the frame. The low
  // thresholds ask only that some pixels have the exact colour, not how the glyphs are shaped.
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, InFrame(dlg.m_stcMessage), RGB(0, 125, 195)), 20);
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, InFrame(dlg.m_stcClose), RGB(255, 255, 255)), 5);

  // The logo at (12, 101), its key colour letting the picture through.
  EXPECT_EQ(Pixel(dlg, 12 + 40, 101 + 40), BitmapPixel(*logo, 40, 40));
  // The count covers the whole client area, so a single pixel of the key colour left anywhere
  // fails the test.
  EXPECT_EQ(keld::gui::CountFramePixels(dlg.m_hWnd, CRect(0, 0, 500, 286), RGB(255, 128, 255)), 0);

  // Both links must look alike. Their height of -12 is 9 points at 96 dpi (9 * 96 / 72), in normal
  // weight against the bold message.
  for (CLinkButton* link : {&dlg.m_btnRemindLater, &dlg.m_btnDownload}) {
    EXPECT_EQ(link->GetLinkColor(), RGB(128, 128, 128));
    EXPECT_EQ(link->GetHoverColor(), RGB(128, 0, 0));
    EXPECT_EQ(link->GetUnderlineMode(), umOnHover);
    link->m_fontPlain.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Verdana");
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, 400);
  }
  dlg.m_btnRemindLater.GetWindowText(text);
  EXPECT_EQ(text, "Remind Me Later");
  dlg.m_btnDownload.GetWindowText(text);
  EXPECT_EQ(text, "Go to Download Page");
}

// However long the published version, the whole message shows, inside the
// window and clear of the logo; the font shrinks only when moving is not enough.
TEST_F(NotifyTest, ALongVersionIsNeverCut) {
  // The flag says whether the font must differ from its usual height of -13. The second version is
  // longer than the first yet must keep that height, so it tells moving the text from shrinking
  // it.
  struct Case {
    const char* version;
    bool smaller;
  } cases[] = {{"9.0.0.0", false},
               {"2027.1.15.20345", false},
               {"2027.1.15.20345 (preview build of the winter release)", true}};
  for (const Case& c : cases) {
    NotifyUnderTest dlg(&module, c.version, logo.get(), nullptr);
    Open(dlg, IDD_UPGRADE_NOTIFY);
    CRect r = RectIn(dlg, dlg.m_stcMessage);
    CClientDC dc(&dlg.m_stcMessage);
    // A fresh device context measures with its default font, so the static's own font, shrunk or
    // not, has to be selected first.
    dc.SelectObject(&dlg.m_stcMessage.m_font);
    CString text;
    dlg.m_stcMessage.GetWindowText(text);
    // Broken at blanks as the static draws it, the text needs no more room than it has.
    CRect needs(0, 0, r.Width(), 0);
    // The calculation keeps the given width and grows the height line by line. It widens the
    // rectangle only for a word that can't be broken, which is what the width check below would
    // catch.
    dc.DrawText(text, &needs, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(needs.Width(), r.Width()) << c.version;
    EXPECT_LE(needs.Height(), r.Height()) << c.version;
    EXPECT_LT(r.bottom, RectIn(dlg, dlg.m_btnRemindLater).top) << c.version;
    EXPECT_LE(r.right, 500) << c.version;
    // The message usually starts at 189, so it may move left by up to 52 pixels, to 137.
    EXPECT_GE(r.left, 12 + 125) << c.version;  // right of the logo
    // The first link has to move along with the message, or the two would lose their common left
    // edge.
    EXPECT_EQ(RectIn(dlg, dlg.m_btnRemindLater).left, r.left) << c.version;
    LOGFONTA lf{};
    dlg.m_stcMessage.m_font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight != -13, c.smaller) << c.version;
    // The height is negative, so it is negated for the comparison: -10 still passes, -9 would be
    // too small to read.
    EXPECT_GE(-lf.lfHeight, 10) << c.version;
    // Each case opens a window of its own, so this one is closed before the next is made.
    dlg.DestroyWindow();
  }
}

TEST_F(NotifyTest, WithoutALogoThePictureAndTextsStillShow) {
  NotifyUnderTest dlg(&module, "9.0.0.0", nullptr, nullptr);
  Open(dlg, IDD_UPGRADE_NOTIFY);
  // The same place as with a logo: the message does not move into the room left free.
  EXPECT_EQ(RectIn(dlg, dlg.m_stcMessage).TopLeft(), CPoint(189, 108));
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, InFrame(dlg.m_stcMessage), RGB(0, 125, 195)), 20);
}

TEST_F(NotifyTest, EveryWayOfClosingAndWhatItLeaves) {
  // The first two ways must leave no reminder and open nothing; each link leaves just its own
  // effect.
  enum How { CloseMark, RightClick, Remind, Download };
  struct Case {
    const char* name;
    How how;
    bool remind;
    std::vector<std::string> opened;
  } cases[] = {
      {"[X]", CloseMark, false, {}},
      {"right click", RightClick, false, {}},
      {"Remind Me Later", Remind, true, {}},
      {"Go to Download Page", Download, false, {OpenedAs(KELD_SETTING_WEB_HOST "/software/ZESDE/description.asp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Addresses opened by an earlier case would otherwise still count against this one.
    ForgetOpened();
    NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
    Open(dlg, IDD_UPGRADE_NOTIFY);
    // The right click goes to the picture, not to a control. Its rectangle is one pixel in size,
    // so its centre, rounded down, is (50, 130) itself.
    CRect target = c.how == CloseMark  ? RectIn(dlg, dlg.m_stcClose)
                   : c.how == Remind   ? RectIn(dlg, dlg.m_btnRemindLater)
                   : c.how == Download ? RectIn(dlg, dlg.m_btnDownload)
                                       : CRect(50, 130, 51, 131);  // on the logo
    CPoint at = OnScreen(dlg, target.CenterPoint().x, target.CenterPoint().y);
    gui->Click(at.x, at.y, c.how == RightClick ? 3 : 1);
    // The click's messages have to be handled before the results are read. The dialog object
    // outlives its window, so its answers can still be asked for.
    gui->Pump();
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_EQ(dlg.IsRemindMeLater(), c.remind);
    EXPECT_EQ(Opened(), c.opened);
  }
}

// The keyboard: the focus starts on "Remind Me Later", Tab and Shift+Tab go
// round the two links and the close mark, Enter or Space then act as a click
// (a first key, before Tab: KeyboardCuesTest).
TEST_F(NotifyTest, TheKeyboardReachesEveryLinkAndTheCloseMark) {
  {
    NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
    Open(dlg, IDD_UPGRADE_NOTIFY);
    EXPECT_EQ(CWnd::GetFocus(), &dlg.m_btnRemindLater);
    gui->PressKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), &dlg.m_btnDownload);
    gui->PressKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), &dlg.m_stcClose);
    gui->PressKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), &dlg.m_btnRemindLater);
    gui->PressKey(VK_TAB, true);
    EXPECT_EQ(CWnd::GetFocus(), &dlg.m_stcClose);
    // This second step back leads from the close mark to the download link, so the Space that
    // follows must open the page and leave no reminder.
    gui->PressKey(VK_TAB, true);
    gui->PressKey(VK_SPACE);
    EXPECT_THAT(Opened(), ElementsAre(OpenedAs(dlg.DownloadPage())));
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_FALSE(dlg.IsRemindMeLater());
  }
  {
    // A new window starts with the focus on "Remind Me Later" again; Escape must close it without
    // counting as that choice.
    NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
    Open(dlg, IDD_UPGRADE_NOTIFY);
    gui->PressKey(VK_ESCAPE);
    EXPECT_FALSE(dlg.IsRemindMeLater());
    EXPECT_EQ(dlg.cancels, 1);
  }
}

TEST_F(NotifyTest, DraggingKeepsTheGrabbedPointUnderThePointer) {
  NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
  Open(dlg, IDD_UPGRADE_NOTIFY);
  PointAt(dlg, 40, 20);
  gui->PressButton(1);
  EXPECT_TRUE(gui->Grabbed());
  gui->MovePointer(700, 300);
  CRect r;
  dlg.GetWindowRect(&r);
  // The window was grabbed at (40, 20) and the pointer is now at (700, 300) on the screen, so the
  // corner belongs at (700 - 40, 300 - 20).
  EXPECT_EQ(r.TopLeft(), CPoint(660, 280));
  gui->ReleaseButton(1);
  EXPECT_FALSE(gui->Grabbed());
  // Letting go after a drag must not count as a click that closes the window.
  EXPECT_EQ(dlg.cancels, 0);
}

TEST_F(NotifyTest, ALinkLosesItsHoverWhenThePointerIsBackOnThePicture) {
  NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
  Open(dlg, IDD_UPGRADE_NOTIFY);
  CPoint on = RectIn(dlg, dlg.m_btnRemindLater).CenterPoint();
  PointAt(dlg, on.x, on.y);
  EXPECT_TRUE(dlg.m_btnRemindLater.IsHovered());
  EXPECT_EQ(gui->Cursor(), keld::gui::PointerShape::Hand);
  // This point is still inside the window, so the hover has to end although the pointer never left
  // the dialog.
  PointAt(dlg, 300, 250);
  EXPECT_FALSE(dlg.m_btnRemindLater.IsHovered());
  EXPECT_THAT(Opened(), IsEmpty());
}

}  // namespace
