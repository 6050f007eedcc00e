// The link controls and text statics on the headless backend: colours, hover
// tracking, underline modes, fitting, the tooltip, and opening targets through a
// fake desktop opener and browser.
#include "tests/gui/HeadlessFixture.h"
#include "platform/gui/GdiInternal.h"
#include "ui/HyperLink.h"
#include "ui/LinkButton.h"
#include "ui/TextStatic.h"

#include "FakePrograms.h"
#include "TempTree.h"

#include <OstrelKeld/BMPDialogHelper.h>

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP;

const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "Docs", 101, kText | SS_LEFT, 0, 20, 20, 120, 12},
    {"STATIC", "", 102, kText | SS_LEFT, 0, 20, 40, 120, 12},
    {"STATIC", "Remind Me Later", 103, kText | SS_LEFT, WS_EX_TRANSPARENT, 20, 60, 90, 10},
    {"STATIC", "A long placeholder text here", 104, kText | SS_RIGHT | WS_BORDER, 0, 150, 80, 110, 10},
    {"STATIC", "Label", 105, kText | SS_LEFT, 0, 150, 100, 100, 12},
};
const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT, 0, 0, 0, 319, 186, "", 8, FW_NORMAL, "MS Shell Dlg",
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

TEST_F(LinkTest, AttachingTakesTargetFromTextAndTextFromTarget) {
  EXPECT_STREQ(dlg.m_link.GetTarget(), "Docs");
  CString shown;
  dlg.m_link2.GetWindowText(shown);
  EXPECT_STREQ(shown, "index.htm");
  EXPECT_TRUE(dlg.m_link.GetStyle() & SS_NOTIFY);
  EXPECT_TRUE(dlg.m_button.GetStyle() & SS_NOTIFY);
  // Fitted to the underlined font, keeping the left edge.
  CRect r = WindowRectInParent(dlg.m_link2);
  CSize text = Extent(dlg.m_link2, dlg.m_link2.m_fontUnderlined, "index.htm");
  EXPECT_EQ(r.Width(), text.cx);
  EXPECT_EQ(r.Height(), text.cy);
  CRect templ(20, 40, 140, 52);
  dlg.MapDialogRect(&templ);
  EXPECT_EQ(r.left, templ.left);
  EXPECT_EQ(r.top, templ.top);
}

TEST_F(LinkTest, SetTargetChangesTooltipButNotTextOrSize) {
  CRect before = WindowRectInParent(dlg.m_link);
  dlg.m_link.SetTarget("www.example.org/docs");
  CString tip;
  dlg.m_link.m_tipCtrl.GetText(tip, &dlg.m_link, 1);
  EXPECT_STREQ(tip, "www.example.org/docs");
  CString shown;
  dlg.m_link.GetWindowText(shown);
  EXPECT_STREQ(shown, "Docs");
  EXPECT_EQ(WindowRectInParent(dlg.m_link), before);
}

TEST_F(LinkTest, ColourFollowsState) {
  CHyperLink& link = dlg.m_link;
  EXPECT_EQ(link.CurrentTextColor(), RGB(0, 0, 238));
  link.SetFollowed(true);
  EXPECT_EQ(link.CurrentTextColor(), RGB(85, 26, 139));
  PointAt(link, 2, 2);
  EXPECT_EQ(link.CurrentTextColor(), RGB(255, 0, 0));  // hovered wins over followed
  gui->Pump();
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, InFrame(link), RGB(255, 0, 0)), 5);
  // Nothing paints a background: outside the glyphs the picture shows through.
  CRect area = InFrame(link);
  EXPECT_EQ(Pixel(dlg, area.right - 1, area.top), PictureDialog::kBackground);

  link.SetLinkColors(RGB(1, 2, 3), RGB(4, 5, 6));
  EXPECT_EQ(link.GetHoverColor(), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(link.GetBackColor(), GetSysColor(COLOR_BTNFACE));
}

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

TEST_F(LinkTest, LinkButtonHoverAndParentCommand) {
  CLinkButton& button = dlg.m_button;
  button.SetLinkColors(RGB(128, 128, 128), RGB(128, 0, 0));
  button.SetLinkFont("Verdana", 9, FW_NORMAL);
  button.SetUnderlineMode(umOnHover);
  EXPECT_EQ(FontOf(button), button.m_fontPlain.m_hObject);
  PointAt(button, 2, 2);
  EXPECT_TRUE(button.IsHovered());
  EXPECT_EQ(button.CurrentTextColor(), RGB(128, 0, 0));
  EXPECT_EQ(FontOf(button), button.m_fontUnderlined.m_hObject);
  PointAt(dlg, 400, 250);  // the dialog sees the move and calls MouseLeft
  EXPECT_FALSE(button.IsHovered());
  EXPECT_EQ(FontOf(button), button.m_fontPlain.m_hObject);

  CPoint on = OnScreen(button, 2, 2);
  gui->Click(on.x, on.y);
  EXPECT_EQ(dlg.m_lastCommand, 103u);
}

// Straight off the window from the button, where the dialog sees no move.
TEST_F(LinkTest, LinkButtonHoverEndsWhenThePointerLeavesTheWindowFromIt) {
  CLinkButton& button = dlg.m_button;
  button.SetUnderlineMode(umOnHover);
  PointAt(button, 2, 2);
  ASSERT_TRUE(button.IsHovered());
  CRect window;
  dlg.GetWindowRect(&window);
  gui->MovePointer(window.left - 30, window.top + 5);
  EXPECT_FALSE(button.IsHovered());
  EXPECT_EQ(FontOf(button), button.m_fontPlain.m_hObject);
}

TEST_F(LinkTest, FitKeepsTheEdgeTheAlignmentNames) {
  struct Case {
    DWORD align;
    int height;
  } cases[] = {{SS_LEFT, 30}, {SS_RIGHT, 30}, {SS_CENTER, 30}, {SS_LEFT | SS_CENTERIMAGE, 40}};
  for (const Case& c : cases) {
    CTextStatic text;
    ASSERT_TRUE(text.Create("Static", WS_CHILD | WS_VISIBLE | c.align, CRect(50, 100, 251, 100 + c.height), &dlg));
    text.SetWindowText("Fit me");
    text.SetTextFont("Verdana", 10, FW_BOLD, true);
    CSize ext = Extent(text, text.m_font, "Fit me");
    ASSERT_GT(ext.cx, 20);
    CRect r = WindowRectInParent(text);
    SCOPED_TRACE(c.align);
    EXPECT_EQ(r.Width(), ext.cx);
    if (c.align == SS_LEFT) {
      EXPECT_EQ(r.left, 50);
    } else if (c.align == SS_RIGHT) {
      EXPECT_EQ(r.right, 251);
    } else if (c.align == SS_CENTER) {
      EXPECT_EQ(r.left, 50 + (201 - ext.cx) / 2);
    }
    if (c.align & SS_CENTERIMAGE) {
      EXPECT_EQ(r.top, 100 + (40 - ext.cy) / 2);
      EXPECT_EQ(r.bottom, 140 - (40 - ext.cy) / 2);
    } else {
      EXPECT_EQ(r.top, 100);
      EXPECT_EQ(r.Height(), ext.cy);
    }
  }
}

TEST_F(LinkTest, RightAlignedTemplateControlShrinksToShortTextPlusBorder) {
  CTextStatic& right = dlg.m_right;
  CRect before = WindowRectInParent(right);
  CBMPDialogHelper::SetTextAndFont(&right, "V 1.0", "Arial", 7, FW_BOLD, RGB(255, 255, 255), true);
  CRect after = WindowRectInParent(right);
  CSize ext = Extent(right, right.m_font, "V 1.0");
  EXPECT_EQ(after.Width(), ext.cx + 2);  // one-pixel border on each side
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(right.GetTextColor(), RGB(255, 255, 255));
  EXPECT_EQ(right.GetBackColor(), GetSysColor(COLOR_BTNFACE));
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

TEST(BrowserCommandLine, CutAtPlaceholderThenBlankAndTarget) {
  const char* target = "http://www.example.org/";
  EXPECT_STREQ(CHyperLink::BrowserCommandLine("\"C:\\Program Files\\Browser\\browser.exe\" \"%1\"", target),
               "\"C:\\Program Files\\Browser\\browser.exe\"  http://www.example.org/");
  EXPECT_STREQ(CHyperLink::BrowserCommandLine("\"C:\\Browser\\browser.exe\" -new", target),
               "\"C:\\Browser\\browser.exe\" -new http://www.example.org/");
  EXPECT_STREQ(CHyperLink::BrowserCommandLine("browser %1 --tail", target), "browser  http://www.example.org/");
}

TEST(OpenErrorText, MessagesByteForByte) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {0, "The operating system is out\nof memory or resources."},
      {2, "The specified file was not found."},
      {5, "The operating system denied\naccess to the specified file."},
      {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
      {26, "A sharing violation occurred. "},
      {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
      {32, "The specified dynamic-link library was not found."},
      {1, "Unknown Error (1) occurred."},
      {-7, "Unknown Error (-7) occurred."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(CHyperLink::OpenErrorText(c.code)), std::string("Unable to open hyperlink:\n\n") + c.message);
}

}  // namespace
