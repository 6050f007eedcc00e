// Windows on a screen of two monitors: each opens whole on one of them, the one
// of its owner, else the pointer's, else the primary; tooltips stay on theirs.
#include "tests/gui/HeadlessFixture.h"
#include "tests/gui/TipDialog.h"

#include "platform/gui/MonitorPlacement.h"

namespace {

const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "Label", 4063, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 15, 95, 100, 8},
};
const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT | DS_FIXEDSYS, 0, 0, 0, 319, 186, "", 8, FW_NORMAL,
                                 "MS Shell Dlg", kItems, 1};

// The two monitors share the edge x = 1920. Right and bottom edges are exclusive, so column 1920
// belongs to the right one.
const CRect kLeft(0, 0, 1920, 1080);
const CRect kRight(1920, 0, 3840, 1080);

class MonitorTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The base SetUp must run first, since it sets gui. The first monitor in the list is the
    // primary.
    gui->SetMonitors({kLeft, kRight});
  }
  static bool Whole(const CRect& r, const CRect& m) {
    return r.left >= m.left && r.top >= m.top && r.right <= m.right && r.bottom <= m.bottom;
  }
};

// Gives the place the dialog was created at. The dialog is destroyed before returning, so a test
// can call this repeatedly without windows piling up.
CRect Opened(CWnd* owner) {
  CDialog dlg;
  EXPECT_TRUE(dlg.CreateIndirect(&kTemplate, owner));
  CRect r;
  dlg.GetWindowRect(&r);
  dlg.DestroyWindow();
  return r;
}

TEST_F(MonitorTest, WithoutOwnerTheDialogGoesOnThePointersMonitorElseThePrimary) {
  gui->MovePointer(2500, 500);
  CRect r = Opened(nullptr);
  EXPECT_TRUE(Whole(r, kRight));
  EXPECT_NEAR(r.CenterPoint().x, kRight.CenterPoint().x, 1);
  gui->MovePointer(5000, 5000);  // nowhere: the primary
  r = Opened(nullptr);
  EXPECT_TRUE(Whole(r, kLeft));
  EXPECT_NEAR(r.CenterPoint().x, kLeft.CenterPoint().x, 1);
  // The primary is the one RandR names first, wherever it lies.
  gui->SetMonitors({kRight, kLeft});
  // The pointer is still at (5000, 5000), on neither monitor, so the order of the list alone
  // decides.
  EXPECT_TRUE(Whole(Opened(nullptr), kRight));
}

TEST_F(MonitorTest, OverAnOwnerAcrossTheJoinItStaysWholeOnTheOwnersMonitor) {
  gui->MovePointer(100, 100);  // the pointer does not decide when there is an owner
  CWnd owner;
  // Of the owner's 900 columns 220 lie on the left monitor and 680 on the right, so the right one
  // is chosen.
  ASSERT_TRUE(owner.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(1700, 300, 2600, 800), nullptr, 0));
  CRect r = Opened(&owner);
  EXPECT_TRUE(Whole(r, kRight)) << r.left << ".." << r.right;
  // The owner's centre is at x = 2150. Centred there, a dialog wider than 460 pixels would begin
  // left of 1920, so it is moved to the edge.
  EXPECT_EQ(r.left, kRight.left);  // as near the owner's centre as the monitor allows
  owner.DestroyWindow();
}

TEST_F(MonitorTest, OnAScaledScreenMonitorsAreInDesignUnits) {
  gui->SetDpi(192);
  // Pointer positions are screen pixels: 2500 is 1250 in design units, on the right monitor.
  gui->MovePointer(2500, 500);
  CRect r = Opened(nullptr);
  // The right monitor is 960..1920 in design units; the window's centre is its centre.
  EXPECT_NEAR(r.CenterPoint().x, 1440, 1);
}

TEST(MonitorChoice, MostOfTheOwnerThenPointerThenPrimary) {
  std::vector<CRect> monitors = {kLeft, kRight};
  // The owner has 120 columns on the left and 200 on the right, which outweighs a pointer on the
  // left.
  EXPECT_EQ(keld::gui::PickMonitor(monitors, CRect(1800, 0, 2200, 100), CPoint(0, 0)), kRight);
  // An empty rectangle stands for no owner, so the pointer is asked next.
  EXPECT_EQ(keld::gui::PickMonitor(monitors, CRect(), CPoint(3000, 10)), kRight);
  EXPECT_EQ(keld::gui::PickMonitor(monitors, CRect(), CPoint(-5, -5)), kLeft);
  // The bottom passes the monitor's by 20, so the rectangle moves up by 20 and keeps its size.
  EXPECT_EQ(keld::gui::KeptInside(CRect(1800, 1000, 1900, 1100), kLeft), CRect(1800, 980, 1900, 1080));
}

TEST_F(MonitorTest, TooltipsNearAMonitorsEdgesStayWholeOnIt) {
  struct Case {
    int x, y;
  } cases[] = {{1900, 1075}, {1915, 500}, {3835, 1077}};
  for (const Case& c : cases) {
    TipDialog dlg;
    dlg.m_text = "A tip of some length";
    ASSERT_TRUE(dlg.CreateIndirect(&kTemplate));
    dlg.ShowWindow(SW_SHOW);
    gui->Pump();
    // Puts the label under the pointer's place.
    CRect label;
    dlg.GetDlgItem(4063)->GetWindowRect(&label);
    CRect frame;
    dlg.GetWindowRect(&frame);
    dlg.SetWindowPos(nullptr, frame.left + c.x - label.left - 2, frame.top + c.y - label.top - 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    gui->Pump();
    gui->MovePointer(c.x, c.y);
    gui->AdvanceClock(600);
    ASSERT_TRUE(dlg.m_tip.IsWindowVisible()) << c.x << "," << c.y;
    CRect tip;
    dlg.m_tip.GetWindowRect(&tip);
    const CRect& monitor = c.x < 1920 ? kLeft : kRight;
    EXPECT_TRUE(Whole(tip, monitor)) << c.x << "," << c.y << ": " << tip.left << "," << tip.top << " "
                                     << tip.right << "," << tip.bottom;
    dlg.DestroyWindow();
  }
}

}  // namespace
