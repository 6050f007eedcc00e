// The link controls on the headless backend: what its clock shows (the hover
// timer, the tooltip's delay, double clicks), the fonts it keeps alive, and
// opening targets through a fake desktop opener and browser.
#include "tests/ui/LinkDialogFixture.h"
#include "platform/gui/GdiInternal.h"

#include "FakePrograms.h"
#include "TempTree.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST_F(LinkTest, HoverEndsOnlyWhenTimerFindsPointerOutside) {
  CHyperLink& link = dlg.m_link;
  link.SetUnderlineMode(umOnHover);
  EXPECT_EQ(FontOf(link), link.m_fontPlain.m_hObject);
  PointAt(link, 3, 3);
  EXPECT_TRUE(link.IsHovered());
  EXPECT_EQ(FontOf(link), link.m_fontUnderlined.m_hObject);
  EXPECT_EQ(gui->Cursor(), keld::gui::PointerShape::Hand);

  gui->AdvanceClock(350);  // the pointer stays: still hovered
  EXPECT_TRUE(link.IsHovered());

  PointAt(dlg, 400, 250);  // off the link, but the timer has not looked yet
  EXPECT_TRUE(link.IsHovered());
  gui->AdvanceClock(49);  // the next tick is 400 ms after the first move
  EXPECT_TRUE(link.IsHovered());
  gui->AdvanceClock(1);
  EXPECT_FALSE(link.IsHovered());
  EXPECT_EQ(FontOf(link), link.m_fontPlain.m_hObject);
  EXPECT_EQ(link.CurrentTextColor(), RGB(0, 0, 238));
}

TEST_F(LinkTest, UnderlineModes) {
  CHyperLink& link = dlg.m_link;
  // Always: underlined before, during and after hovering.
  EXPECT_EQ(FontOf(link), link.m_fontUnderlined.m_hObject);
  PointAt(link, 2, 2);
  EXPECT_EQ(FontOf(link), link.m_fontUnderlined.m_hObject);
  PointAt(dlg, 400, 250);
  gui->AdvanceClock(200);
  EXPECT_EQ(FontOf(link), link.m_fontUnderlined.m_hObject);

  link.SetUnderlineMode(umNever);
  EXPECT_EQ(FontOf(link), link.m_fontPlain.m_hObject);
  PointAt(link, 2, 2);
  EXPECT_EQ(FontOf(link), link.m_fontPlain.m_hObject);

  // The current mode again changes nothing, not even a font set by hand.
  link.SetFont(&link.m_fontUnderlined);
  link.SetUnderlineMode(umNever);
  EXPECT_EQ(FontOf(link), link.m_fontUnderlined.m_hObject);
  EXPECT_EQ(link.GetUnderlineMode(), umNever);
}

TEST_F(LinkTest, TooltipShowsTargetAfterHoverDelay) {
  CHyperLink& link = dlg.m_link;
  link.SetTarget("www.example.org");
  PointAt(link, 2, 2);
  gui->AdvanceClock(400);
  EXPECT_FALSE(link.m_tipCtrl.IsWindowVisible());
  gui->AdvanceClock(100);
  ASSERT_TRUE(link.m_tipCtrl.IsWindowVisible());
  CString text;
  link.m_tipCtrl.GetWindowText(text);
  EXPECT_STREQ(text, "www.example.org");
}

TEST_F(LinkTest, TextStaticPaintsGlyphsOnlyAndOwnsOneFont) {
  CTextStatic& label = dlg.m_label;
  label.SetTextColors(RGB(255, 255, 255));
  label.SetTextFont("Verdana", 10, FW_BOLD, false);
  int fonts = keld::gui::LiveFontCount();
  label.SetTextFont("Arial", 12, FW_NORMAL, false);
  EXPECT_EQ(keld::gui::LiveFontCount(), fonts);  // the first font is gone
  LOGFONTA lf{};
  label.m_font.GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfHeight, -16);  // 12 points at 96 dpi
  EXPECT_EQ(FontOf(label), label.m_font.m_hObject);
  gui->Pump();
  CRect area = InFrame(label);
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, area, RGB(255, 255, 255)), 5);
  EXPECT_EQ(Pixel(dlg, area.right - 1, area.bottom - 1), PictureDialog::kBackground);
}

// ---- Opening targets ----

class OpenTest : public LinkTest {
protected:
  void SetUp() override {
    LinkTest::SetUp();
    bin = tree.Path("bin");
    std::filesystem::create_directories(bin);
    PutFirstOnPath(bin);
    unsetenv("BROWSER");
  }
  void FakeOpener(int exitCode) {
    WriteArgvRecorder(bin + "/xdg-open", tree.Path("opener.args"), "exit " + std::to_string(exitCode) + "\n");
  }
  // The browser runs detached; wait for what it recorded.
  std::vector<std::string> BrowserArgs() {
    std::string record = tree.Path("browser.args");
    for (int i = 0; i < 1000 && !std::filesystem::exists(record + ".done"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadArgv(record);
  }
  void FakeBrowser(const std::string& path) {
    std::string record = tree.Path("browser.args");
    WriteArgvRecorder(path, record, "touch '" + record + ".done'\n");
  }

  TempTree tree;
  std::string bin;
};

TEST_F(OpenTest, FollowLinkSucceedsThenFailsWithBeepAndMessage) {
  CHyperLink& link = dlg.m_link;
  link.SetTarget("www.example.org/docs");
  FakeOpener(0);
  link.FollowLink();
  EXPECT_TRUE(link.IsFollowed());
  EXPECT_EQ(link.CurrentTextColor(), RGB(85, 26, 139));
  EXPECT_THAT(ReadArgv(tree.Path("opener.args")), ElementsAre(bin + "/xdg-open", "http://www.example.org/docs"));

  FakeOpener(3);  // xdg-open: no tool to open it with
  int beeps = gui->Beeps();
  testing::internal::CaptureStderr();
  link.FollowLink();
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(link.IsFollowed());
  EXPECT_EQ(link.CurrentTextColor(), RGB(0, 0, 238));
  EXPECT_EQ(gui->Beeps(), beeps + 1);
  EXPECT_THAT(shown, HasSubstr("Unable to open hyperlink:\n\nThere is no application associated\n"
                               "with the given filename extension.\n"));
}

// A click on the control itself comes back to it as its own notification.
TEST_F(OpenTest, ClickOnTheLinkOpensItsTarget) {
  CHyperLink& link = dlg.m_link;
  link.SetTarget("www.example.org/docs");
  FakeOpener(0);
  PointAt(link, 2, 2);
  ASSERT_TRUE(link.IsHovered());
  CPoint on = OnScreen(link, 2, 2);
  gui->Click(on.x, on.y);
  EXPECT_THAT(ReadArgv(tree.Path("opener.args")), ElementsAre(bin + "/xdg-open", "http://www.example.org/docs"));
  EXPECT_TRUE(link.IsFollowed());
  EXPECT_FALSE(link.IsHovered());
  EXPECT_EQ(link.CurrentTextColor(), RGB(85, 26, 139));
}

// The second press of a double click is the static's double click, not a
// second click: the page opens once. A click after the double-click time is
// a click again.
TEST_F(OpenTest, DoubleClickOnTheLinkOpensItOnce) {
  CHyperLink& link = dlg.m_link;
  link.SetTarget("www.example.org/docs");
  std::string calls = tree.Path("opener.calls");
  WriteScript(bin + "/xdg-open", "echo \"$1\" >> '" + calls + "'\n");
  CPoint on = OnScreen(link, 2, 2);
  gui->Click(on.x, on.y);
  gui->AdvanceClock(117);
  gui->Click(on.x + 1, on.y);
  EXPECT_EQ(TempTree::ReadFile(calls), "http://www.example.org/docs\n");
  gui->AdvanceClock(600);
  gui->Click(on.x, on.y);
  EXPECT_EQ(TempTree::ReadFile(calls), "http://www.example.org/docs\nhttp://www.example.org/docs\n");
}

TEST_F(OpenTest, WindowlessOpenerStillBeepsAndShowsTheMessage) {
  CHyperLink opener;
  opener.SetTarget("www.example.org/missing");
  FakeOpener(2);  // xdg-open: file not found
  testing::internal::CaptureStderr();
  opener.FollowLink();
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(opener.IsFollowed());
  EXPECT_EQ(gui->Beeps(), 1);
  EXPECT_THAT(shown, HasSubstr("Unable to open hyperlink:\n\nThe specified file was not found.\n"));
}

TEST_F(OpenTest, FallsBackToTheRegisteredBrowser) {
  FakeOpener(3);
  std::string browser = bin + "/my browser";
  FakeBrowser(browser);
  struct Case {
    std::string registered;
    std::vector<std::string> args;
  } cases[] = {
      {"\"" + browser + "\" \"%1\"", {browser, "http://x.example/a b"}},
      {"\"" + browser + "\" -new", {browser, "-new", "http://x.example/a b"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(tree.Path("browser.args.done"));
    setenv("BROWSER", c.registered.c_str(), 1);
    EXPECT_GT(CHyperLink::OpenTarget("http://x.example/a b", SW_SHOW), 32);
    // The target reaches the browser as one argument, blanks and all.
    EXPECT_EQ(BrowserArgs(), c.args) << c.registered;
  }
}

TEST_F(OpenTest, WithoutRegisteredBrowserTheShellCodeIsReported) {
  FakeOpener(2);
  EXPECT_EQ(CHyperLink::OpenTarget("www.example.org/none", SW_SHOW), 2);
  setenv("BROWSER", (bin + "/no-such-browser").c_str(), 1);
  EXPECT_EQ(CHyperLink::OpenTarget("www.example.org/none", SW_SHOW), 2);  // WinExec: file not found
}

}  // namespace
