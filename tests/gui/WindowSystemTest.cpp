// The window system on the headless backend: dialog templates and units, modal
// runs, messages to controls and parents, timers, capture, drawing and the
// message box.
#include <OstrelKeld/classlib/WinApp.h>
#include "tests/gui/HeadlessFixture.h"
#include "tests/gui/MessageDialogTemplate.h"

#include "platform/gui/standin/CodePage.h"
#include "platform/gui/cairo/FramePaint.h"
#include "platform/gui/cairo/GdiHandles.h"
#include "platform/gui/Static.h"
#include "tests/gui/TipDialog.h"

#include "TempTree.h"

#include <OstrelKeld/KeldModule.h>
#include "platform/gui/MessageBox.h"
#include <OstrelKeld/classlib/ModuleState.h>

#include <gmock/gmock.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>

using ::testing::HasSubstr;

namespace {

using message_dialog::kTemplate;

// Writes down, in order of arrival, the handlers a test drives, so that one comparison of the log
// checks both which messages came and their sequence.
class RecordingDialog : public PictureDialog {
public:
  std::vector<std::string> log;
  UINT_PTR closeAfter = 0;  // a timer that closes the dialog

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Read once, here, so a test sets closeAfter before the dialog opens; 0 leaves the dialog
    // without a timer. The id 1 is what the log later shows as "timer 1".
    if (closeAfter) SetTimer(1, static_cast<UINT>(closeAfter));
    return TRUE;
  }
  void OnTimer(UINT_PTR id) override {
    log.push_back("timer " + std::to_string(id));
    // Timers repeat until killed, so without this a second tick could add another entry and
    // another close. WM_CLOSE is posted, not sent, so this handler returns before the dialog
    // begins to close.
    KillTimer(id);
    PostMessage(WM_CLOSE);
  }
  // The point is in the dialog's client coordinates, which is why the tests convert with
  // ScreenToClient before they compare.
  void OnLButtonDown(UINT, CPoint p) override { log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y)); }
  void OnCancel() override {
    log.push_back("cancel");
    CDialog::OnCancel();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Logged as control id, then notification code, and before the base call: the base turns
    // IDCANCEL into OnCancel, so "command 2/0" has to stand ahead of "cancel".
    log.push_back("command " + std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }
};

using WindowSystemTest = HeadlessTest;

// On a 192-dpi screen the dialog keeps its 96-dpi font and units, and the
// display shows it, and its frame, twice as large.
TEST_F(WindowSystemTest, ScaledScreensShowTheDesignLayoutLarger) {
  gui->SetDpi(192);
  RecordingDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(&kTemplate));
  LOGFONTA lf{};
  dlg.GetFont()->GetLogFont(&lf);
  // 8 points at 96 dpi are 8 * 96 / 72 = 10.67, rounded to 11 and negative as a character height.
  // Had the font followed the 192-dpi screen it would be -21.
  EXPECT_EQ(lf.lfHeight, -11);
  CRect design;
  dlg.GetWindowRect(&design);
  CRect shown = keld::gui::NativeRect(dlg.m_hWnd);
  EXPECT_EQ(shown, CRect(2 * design.left, 2 * design.top, 2 * design.right, 2 * design.bottom));
  dlg.ShowWindow(SW_SHOW);
  gui->Pump();
  EXPECT_EQ(cairo_image_surface_get_width(keld::gui::FrameOf(dlg.m_hWnd)), shown.Width());
  // Pointer input in screen pixels reaches the dialog in its own units.
  CWnd* message = dlg.GetDlgItem(4063);
  CPoint p = OnScreen(*message, 4, 2);
  // Click takes screen pixels, and one design unit covers two of them each way. The + 1 hits the
  // second pixel of the pair: design x 120 is clicked at 241, which must come back as 120 and not
  // be rounded up to 121.
  gui->Click(2 * p.x + 1, 2 * p.y + 1);
  CPoint inDialog = p;
  dlg.ScreenToClient(&inDialog);
  ASSERT_FALSE(dlg.log.empty());
  EXPECT_EQ(dlg.log[0], "down " + std::to_string(inDialog.x) + "," + std::to_string(inDialog.y));
}

TEST_F(WindowSystemTest, ClicksReachNotifyingStaticsOthersFallThrough) {
  RecordingDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(&kTemplate));
  dlg.ShowWindow(SW_SHOW);
  gui->Pump();
  // The plain text lets the click through to the dialog, at the dialog's point.
  CWnd* message = dlg.GetDlgItem(4063);
  CPoint p = OnScreen(*message, 4, 2);
  gui->Click(p.x, p.y);
  CPoint inDialog = p;
  dlg.ScreenToClient(&inDialog);
  // Exactly one entry: the label itself sends no command, and the press is not reported twice.
  ASSERT_EQ(dlg.log.size(), 1u);
  EXPECT_EQ(dlg.log[0], "down " + std::to_string(inDialog.x) + "," + std::to_string(inDialog.y));
  // SS_NOTIFY: the parent gets STN_CLICKED as command 4065.
  p = OnScreen(*dlg.GetDlgItem(4065), 2, 2);
  gui->Click(p.x, p.y);
  // The high word is 0 because STN_CLICKED is 0.
  EXPECT_EQ(dlg.log.back(), "command 4065/0");
}

TEST_F(WindowSystemTest, CloseEndsAModalRunAsCancel) {
  // Without a display DoModal returns -1 at once, so the modal loop can be tested only after this.
  gui->PretendDisplay(true);
  RecordingDialog dlg;
  dlg.closeAfter = 5000;
  dlg.InitModalIndirect(&kTemplate);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The whole way out: the timer posts WM_CLOSE, which arrives as the command IDCANCEL (2) with
  // code 0, and the base OnCommand calls OnCancel, which ends the run.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"timer 1", "command 2/0", "cancel"}));
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(gui->NativeWindows(), 0);
}

TEST_F(WindowSystemTest, ModalRunTakesInputUntilEndDialog) {
  gui->PretendDisplay(true);
  RecordingDialog dlg;
  dlg.InitModalIndirect(&kTemplate);
  // Queued beforehand, because DoModal does not return to the test until the dialog has ended.
  gui->QueueKey(VK_RETURN);
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(WindowSystemTest, WithoutDisplayDoModalReturnsAtOnce) {
  RecordingDialog dlg;
  dlg.InitModalIndirect(&kTemplate);
  EXPECT_EQ(dlg.DoModal(), -1);
  // Nothing was logged, so -1 does not come from a dialog that opened and was cancelled.
  EXPECT_TRUE(dlg.log.empty());
  // The library's templates are found only in its resource context.
  CDialog about(4013);
  EXPECT_EQ(about.DoModal(), -1);
}

TEST_F(WindowSystemTest, SnapshotDirGetsTheFirstFrameOfEachRun) {
  TempTree tree;
  setenv("KELD_SNAPSHOT_DIR", tree.Root().c_str(), 1);
  {
    CDialog none(4013);  // not in the library's context: no template, no picture
    EXPECT_EQ(none.DoModal(), -1);
  }
  EXPECT_FALSE(std::filesystem::exists(tree.Path("4013-1.png")));
  // Holds to the end of the test, so the run that must find no template has to come before it.
  // That run also uses up no number: the two below are still 1 and 2.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  for (int run = 0; run < 2; ++run) {
    CDialog about(4013);
    EXPECT_EQ(about.DoModal(), -1);
  }
  // The environment belongs to the process, so the variable is cleared before an ASSERT below can
  // leave the test early.
  unsetenv("KELD_SNAPSHOT_DIR");
  for (const char* name : {"4013-1.png", "4013-2.png"}) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(tree.Path(name).c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << name;
    EXPECT_GT(cairo_image_surface_get_width(png), 300);
    cairo_surface_destroy(png);
  }
  EXPECT_EQ(gui->NativeWindows(), 0);
}

TEST_F(WindowSystemTest, TimersFireByPeriodUntilKilled) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  struct Counter : CWnd {
    int ticks = 0;
    void OnTimer(UINT_PTR) override { ++ticks; }
  } counter;
  ASSERT_TRUE(counter.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  counter.SetTimer(7, 100);
  gui->AdvanceClock(99);
  EXPECT_EQ(counter.ticks, 0);
  gui->AdvanceClock(251);
  // The clock stands at 99 + 251 = 350 ms, past the ticks due at 100, 200 and 300. One large step
  // therefore delivers each missed period and does not merge them.
  EXPECT_EQ(counter.ticks, 3);
  EXPECT_TRUE(counter.KillTimer(7));
  gui->AdvanceClock(1000);
  EXPECT_EQ(counter.ticks, 3);
  // The first KillTimer removed the timer, so a second one reports that there was nothing to kill.
  EXPECT_FALSE(counter.KillTimer(7));
}

TEST_F(WindowSystemTest, CaptureTakesMovesOutsideTheWindow) {
  struct Mover : CWnd {
    std::vector<CPoint> moves;
    void OnMouseMove(UINT, CPoint p) override { moves.push_back(p); }
  } mover;
  ASSERT_TRUE(mover.CreateEx(0, "BOX", "", WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 200), nullptr, 0));
  gui->MovePointer(500, 500);
  EXPECT_TRUE(mover.moves.empty());
  mover.SetCapture();
  EXPECT_TRUE(gui->Grabbed());
  gui->MovePointer(700, 300);
  ASSERT_EQ(mover.moves.size(), 1u);
  // Client coordinates though far outside the 100 x 100 window: (700, 300) less the window's
  // corner (100, 100).
  EXPECT_EQ(mover.moves[0], CPoint(600, 200));
  ReleaseCapture();
  EXPECT_FALSE(gui->Grabbed());
  gui->MovePointer(710, 300);
  EXPECT_EQ(mover.moves.size(), 1u);
  // Dragging as the dialogs do: press at (40, 20), pointer to (700, 300).
  mover.SetWindowPos(nullptr, 700 - 40, 300 - 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  CRect r;
  mover.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(660, 280));
}

TEST_F(WindowSystemTest, TextIsMeasuredWithTheRealFace) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // Measures a text in a font made for the call. The height follows the DC's own resolution: at 96
  // dpi, 7 points give -9 and 10 points give -13.
  auto width = [&](const char* face, int points, int weight, const char* text) {
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(points, dc.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = weight;
    std::strcpy(lf.lfFaceName, face);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    CSize s = dc.GetTextExtent(CString(text));
    // The old font goes back before the local CFont is destroyed, or the DC would be left with a
    // deleted font selected.
    dc.SelectObject(old);
    return s;
  };
  CSize small = width("Verdana", 7, FW_NORMAL, "Technical Library");
  CSize large = width("Verdana", 10, FW_BOLD, "Technical Library");
  EXPECT_GT(large.cx, small.cx);
  EXPECT_GT(large.cy, small.cy);
  // A fixed-pitch face would give both texts the same width, so this fails if one stands in for
  // Arial.
  EXPECT_GT(width("Arial", 9, FW_NORMAL, "WWWW").cx, width("Arial", 9, FW_NORMAL, "iiii").cx);
  EXPECT_GT(width("Arial", 9, FW_NORMAL, "\x99").cx, 0);
  EXPECT_EQ(width("MS Shell Dlg", 8, FW_NORMAL, "").cx, 0);
  // In Windows-1252 the byte 0x99 is the trade mark sign and 0x80 the euro sign; neither is valid
  // UTF-8 alone, so each has to become a three-byte sequence.
  EXPECT_EQ(keld::gui::AnsiToUtf8("V.O.R.N. \x99 \x80", -1), "V.O.R.N. \xE2\x84\xA2 \xE2\x82\xAC");
}

TEST_F(WindowSystemTest, MessageBoxWithDisplayIsAModalBox) {
  gui->PretendDisplay(true);
  gui->QueueKey(VK_RETURN);
  int presents = gui->Presents();
  testing::internal::CaptureStderr();
  EXPECT_EQ(AfxMessageBox("Unable to open hyperlink:\n\nThe DDE transaction failed.", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // not the terminal
  // The count was taken before the box opened, so a rise shows that it was really drawn, not just
  // answered by the queued key.
  EXPECT_GT(gui->Presents(), presents);
  EXPECT_EQ(gui->NativeWindows(), 0);
}

TEST_F(WindowSystemTest, MessageBoxWithoutDisplayGoesToTheTerminal) {
  testing::internal::CaptureStderr();
  // The answer is IDOK here too, so a caller carries on the same way with or without a display.
  EXPECT_EQ(AfxMessageBox("Nothing to show it on", MB_ICONERROR), IDOK);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Nothing to show it on\n"));
  EXPECT_EQ(gui->NativeWindows(), 0);
}

TEST_F(WindowSystemTest, TooltipAsksTheOwnerForItsTextAfterTheDelay) {
  TipDialog dlg;
  ASSERT_TRUE(dlg.Open(&kTemplate));
  gui->Pump();
  CWnd* label = dlg.GetDlgItem(4063);
  PointAt(*label, 5, 3);
  gui->AdvanceClock(499);
  EXPECT_FALSE(dlg.m_tip.IsWindowVisible());
  // 499 + 1 = 500 ms after the pointer came to rest on the label, the first moment the tip may
  // show.
  gui->AdvanceClock(1);
  ASSERT_TRUE(dlg.m_tip.IsWindowVisible());
  CString text;
  dlg.m_tip.GetWindowText(text);
  EXPECT_STREQ(text, "Tip of 4063");
  // A click hides it; moving off the label forgets the tool.
  gui->PressButton(1);
  EXPECT_FALSE(dlg.m_tip.IsWindowVisible());
  gui->ReleaseButton(1);
  // Still inside the 286-high dialog but well below the label, whose lower edge is at 103 dialog
  // units, about 167 pixels with a base height of 13.
  PointAt(dlg, 5, 250);
  gui->AdvanceClock(1000);
  EXPECT_FALSE(dlg.m_tip.IsWindowVisible());
  // One request in all: neither the click nor the second spent off the label asked for the text
  // again.
  EXPECT_EQ(dlg.m_asked, 1);
}

// A plain TEST, since the fixture's SetUp would unset DISPLAY and choose a backend before the
// module starts.
TEST(LazyDisplay, KeldInitOpensNoConnectionAndLogosNeedNone) {
  TempTree tree;
  setenv("DISPLAY", ":987", 1);  // no such server; nothing should even try it
  CKeldModule module;
  ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  CBitmap* logo = module.GetAppBitMap();
  ASSERT_NE(logo, nullptr);
  BITMAP info{};
  logo->GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 125);
  EXPECT_EQ(info.bmHeight, 80);
  EXPECT_EQ(info.bmBitsPixel, 24);
  // The caller owns the bitmap it was given and deletes it.
  delete logo;
  module.Close();
  EXPECT_FALSE(keld::gui::BackendChosen());
  EXPECT_EQ(keld::gui::X11ConnectionCount(), 0);
}

TEST(LazyDisplay, AnUnansweredDisplayFallsBackToHeadless) {
  setenv("DISPLAY", ":987", 1);
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // Creating the window is what makes the library try the display. The failed attempt counts as
  // one, and the window is still made, on a backend without a display.
  EXPECT_EQ(keld::gui::X11ConnectionCount(), 1);
  EXPECT_FALSE(keld::gui::CurrentBackend().HasDisplay());
}

}  // namespace
