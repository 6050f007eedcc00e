// The link controls and text statics, on the headless backend and over real
// windows: attaching, colours, hover, fitting, the tooltip's text, and the
// opener's command line and messages.
#include "tests/ui/LinkDialogFixture.h"

#include <gmock/gmock.h>

namespace {

TEST_F(LinkTest, AttachingTakesTargetFromTextAndTextFromTarget) {
  EXPECT_STREQ(dlg.m_link.GetTarget(), "Docs");
  CString shown;
  dlg.m_link2.GetWindowText(shown);
  EXPECT_STREQ(shown, "index.htm");
  // Without SS_NOTIFY a static lets mouse input through to its parent and reports no clicks.
  EXPECT_TRUE(dlg.m_link.GetStyle() & SS_NOTIFY);
  EXPECT_TRUE(dlg.m_button.GetStyle() & SS_NOTIFY);
  // Fitted to the underlined font, keeping the left edge.
  CRect r = WindowRectInParent(dlg.m_link2);
  CSize text = Extent(dlg.m_link2, dlg.m_link2.m_fontUnderlined, "index.htm");
  EXPECT_EQ(r.Width(), text.cx);
  EXPECT_EQ(r.Height(), text.cy);
  // The template's rectangle is in dialog units; MapDialogRect turns it into pixels for the
  // dialog's font. Just the left and top edges are compared, since fitting changes the other two.
  CRect templ(20, 40, 140, 52);
  dlg.MapDialogRect(&templ);
  EXPECT_EQ(r.left, templ.left);
  EXPECT_EQ(r.top, templ.top);
}

TEST_F(LinkTest, SetTargetChangesTooltipButNotTextOrSize) {
  CRect before = WindowRectInParent(dlg.m_link);
  dlg.m_link.SetTarget("www.example.org/docs");
  CString tip;
  // The tip is looked up as tool 1 of the link's own window.
  dlg.m_link.m_tipCtrl.GetText(tip, &dlg.m_link, 1);
  EXPECT_STREQ(tip, "www.example.org/docs");
  CString shown;
  dlg.m_link.GetWindowText(shown);
  EXPECT_STREQ(shown, "Docs");
  // Fitting depends on the shown text, which is still "Docs", so a longer target must not widen
  // the control.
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
  // A lower bound, because the number of pixels in the pure colour depends on how the font is
  // drawn.
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, InFrame(link), RGB(255, 0, 0)), 5);
  // Nothing paints a background: outside the glyphs the picture shows through.
  CRect area = InFrame(link);
  EXPECT_EQ(Pixel(dlg, area.right - 1, area.top), PictureDialog::kBackground);

  link.SetLinkColors(RGB(1, 2, 3), RGB(4, 5, 6));
  // Hovering was red until now: setting two colours puts the hover and background colours back to
  // the system's instead of keeping the earlier ones.
  EXPECT_EQ(link.GetHoverColor(), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(link.GetBackColor(), GetSysColor(COLOR_BTNFACE));
}

TEST_F(LinkTest, LinkButtonHoverAndParentCommand) {
  CLinkButton& button = dlg.m_button;
  // For the button the second colour is the hover colour, as the check under the pointer shows.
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
  // The button opens nothing itself here; its click reaches the dialog as a command with the
  // control's ID, 103.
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
  // 30 pixels left of the dialog's frame, so neither the button nor the dialog lies under the
  // pointer.
  gui->MovePointer(window.left - 30, window.top + 5);
  // Leaving may be noticed with a delay, so the condition is waited for rather than checked once.
  EXPECT_TRUE(Eventually([&] { return !button.IsHovered(); }));
  EXPECT_EQ(FontOf(button), button.m_fontPlain.m_hObject);
}

TEST_F(LinkTest, FitKeepsTheEdgeTheAlignmentNames) {
  struct Case {
    DWORD align;
    int height;
  } cases[] = {{SS_LEFT, 30}, {SS_RIGHT, 30}, {SS_CENTER, 30}, {SS_LEFT | SS_CENTERIMAGE, 40}};
  for (const Case& c : cases) {
    CTextStatic text;
    // The control starts 201 pixels wide, from 50 to 251, and is shrunk to its text by
    // SetTextFont, whose last argument asks for the fit.
    ASSERT_TRUE(text.Create("Static", WS_CHILD | WS_VISIBLE | c.align, CRect(50, 100, 251, 100 + c.height), &dlg));
    text.SetWindowText("Fit me");
    text.SetTextFont("Verdana", 10, FW_BOLD, true);
    CSize ext = Extent(text, text.m_font, "Fit me");
    // Guards against an empty measurement, with which the checks below would say little.
    ASSERT_GT(ext.cx, 20);
    CRect r = WindowRectInParent(text);
    SCOPED_TRACE(c.align);
    EXPECT_EQ(r.Width(), ext.cx);
    // SS_LEFT is zero, so the case combined with SS_CENTERIMAGE equals none of these values and
    // has just its width and vertical position checked.
    if (c.align == SS_LEFT) {
      EXPECT_EQ(r.left, 50);
    } else if (c.align == SS_RIGHT) {
      EXPECT_EQ(r.right, 251);
    } else if (c.align == SS_CENTER) {
      // The spare width is split evenly: a text 41 wide starts at 50 + (201 - 41) / 2 = 130.
      EXPECT_EQ(r.left, 50 + (201 - ext.cx) / 2);
    }
    if (c.align & SS_CENTERIMAGE) {
      // Both edges move in by half the spare height, rounded down. A text 16 high gives 112 to
      // 128; one 15 high gives the same edges, so the control can be a pixel taller than its text.
      // That is why the height is compared in the other branch alone.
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
  // One call sets text, font and colour and then fits; the fit has to measure the new text in the
  // new font.
  CBMPDialogHelper::SetTextAndFont(&right, "V 1.0", "Arial", 7, FW_BOLD, RGB(255, 255, 255), true);
  CRect after = WindowRectInParent(right);
  CSize ext = Extent(right, right.m_font, "V 1.0");
  // The text fills the client; the border (the window system's) stays around it.
  CRect client;
  right.GetClientRect(&client);
  EXPECT_EQ(client.Width(), ext.cx);
  EXPECT_GT(after.Width(), client.Width());
  // The right edge is the fixed one for this alignment, so the shrinking shows at the left.
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(right.GetTextColor(), RGB(255, 255, 255));
  EXPECT_EQ(right.GetBackColor(), GetSysColor(COLOR_BTNFACE));
}

TEST(BrowserCommandLine, CutAtPlaceholderThenBlankAndTarget) {
  const char* target = "http://www.example.org/";
  // The command is cut before the quoted placeholder, which leaves the blank that preceded it.
  // Another blank and the target follow, hence two blanks here and one in the next case, where
  // there is no placeholder to cut.
  EXPECT_STREQ(CHyperLink::BrowserCommandLine("\"C:\\Program Files\\Browser\\browser.exe\" \"%1\"", target),
               "\"C:\\Program Files\\Browser\\browser.exe\"  http://www.example.org/");
  EXPECT_STREQ(CHyperLink::BrowserCommandLine("\"C:\\Browser\\browser.exe\" -new", target),
               "\"C:\\Browser\\browser.exe\" -new http://www.example.org/");
  // Whatever follows the placeholder is dropped with it, so "--tail" does not reach the browser.
  EXPECT_STREQ(CHyperLink::BrowserCommandLine("browser %1 --tail", target), "browser  http://www.example.org/");
}

TEST(OpenErrorText, MessagesByteForByte) {
  // Codes up to 32 are the shell's failures; larger values mean success. Codes without a text of
  // their own, such as 1 and -7, are reported by number.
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
  // Comparing whole strings also pins the line breaks and the trailing blank of code 26.
  for (const Case& c : cases)
    EXPECT_EQ(std::string(CHyperLink::OpenErrorText(c.code)), std::string("Unable to open hyperlink:\n\n") + c.message);
}

}  // namespace
