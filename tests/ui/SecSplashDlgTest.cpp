// The about box and the splash at 96 dpi, on the headless backend and over real
// windows: where everything is placed, what it says, the picture, the three page
// buttons, the keyboard, dragging and closing.
#include "tests/ui/SplashTestFixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Positions are in the dialog's client units at 96 dpi, with right and bottom edges exclusive as
// in every CRect here, so a 500 by 286 client ends at 499 and 285.
TEST_F(SplashTest, AboutBoxIsLaidOutAsDesignedAt96Dpi) {
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 500, 286));

  // The close mark is held by its right and top edges, 3 from each side of the client (500 - 3 =
  // 497), and the module version by its left and bottom edges. Their widths and heights depend on
  // the text and font, so they are left open.
  EXPECT_EQ(RectIn(dlg, dlg.m_stcClose).right, 497);
  EXPECT_EQ(RectIn(dlg, dlg.m_stcClose).top, 3);
  EXPECT_EQ(RectIn(dlg, dlg.m_stcModuleVersion).left, 18);
  EXPECT_EQ(RectIn(dlg, dlg.m_stcModuleVersion).bottom, 277);

  // The text block: four lines from (189, 75), 3 pixels apart.
  int top = 75;
  for (CWnd* line : std::initializer_list<CWnd*>{&dlg.m_stcVersion, &dlg.m_stcCopyright, &dlg.m_stcRights,
                                                 &dlg.m_lnkWeb}) {
    CRect r = RectIn(dlg, *line);
    EXPECT_EQ(r.left, 189);
    EXPECT_EQ(r.top, top);
    EXPECT_GT(r.Height(), 0);
    top = r.bottom + 3;
  }

  // Three areas of 121 by 20 whose tops are 24 and then 25 apart, so the rows can't be computed
  // from one fixed step.
  EXPECT_EQ(dlg.m_rcTechLibrary, CRect(23, 115, 144, 135));
  EXPECT_EQ(dlg.m_rcTraining, CRect(23, 139, 144, 159));
  EXPECT_EQ(dlg.m_rcSupport, CRect(23, 164, 144, 184));
  // Each label has its button's size, shifted 26 right and 2 down: 23 + 26 = 49 and 115 + 2 = 117.
  // It therefore ends at 170, past the button's right edge at 144.
  EXPECT_EQ(RectIn(dlg, dlg.m_stcTechLibrary), CRect(49, 117, 170, 137));
  EXPECT_EQ(RectIn(dlg, dlg.m_stcTraining), CRect(49, 141, 170, 161));
  EXPECT_EQ(RectIn(dlg, dlg.m_stcSupport), CRect(49, 166, 170, 186));
  EXPECT_TRUE(dlg.m_stcSupport.IsWindowVisible());
}

// The same dialog class and template with the splash flag set. The anchors of the about box are
// checked again, because hiding the labels must not move the other controls.
TEST_F(SplashTest, SplashHidesTheButtonLabelsAndKeepsTheRest) {
  SplashUnderTest dlg(&module, nullptr, true, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  EXPECT_EQ(RectIn(dlg, dlg.m_stcClose).right, 497);
  EXPECT_EQ(RectIn(dlg, dlg.m_stcVersion).TopLeft(), CPoint(189, 75));
  EXPECT_EQ(RectIn(dlg, dlg.m_stcModuleVersion).left, 18);
  for (CWnd* label : std::initializer_list<CWnd*>{&dlg.m_stcTechLibrary, &dlg.m_stcTraining, &dlg.m_stcSupport})
    EXPECT_FALSE(label->IsWindowVisible());
}

// The background of the mode, and the logo at (21, 40) or (21, 101) with its key
// colour showing the background through.
TEST_F(SplashTest, PaintsBackgroundAndLogoWithoutItsKeyColour) {
  // The logo keeps its left edge at 21 in both modes; only the background and the logo's top
  // differ.
  struct Case {
    bool splash;
    UINT background;
    int logoY;
  } cases[] = {{false, IDB_ABOUT_BACKGROUND, 40}, {true, IDB_SPLASH_BACKGROUND, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.splash ? "splash" : "about box");
    SplashUnderTest dlg(&module, nullptr, c.splash, logo.get());
    Open(dlg, IDD_ABOUTBOX);
    // A copy loaded by the test itself, so the frame is compared with the resource and not with
    // anything the dialog holds. It is deleted at the end of each round.
    HBITMAP background = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(c.background));
    ASSERT_NE(background, nullptr);

    // The logo's corner is key colour, its centre is the emblem.
    ASSERT_EQ(BitmapPixel(*logo, 0, 0), kKey);
    // These two checks guard the ones below: with no key colour in the corner, or with key colour
    // in the centre, the comparisons would prove nothing about transparency.
    ASSERT_NE(BitmapPixel(*logo, 40, 40), kKey);
    EXPECT_EQ(Pixel(dlg, 21, c.logoY), BitmapPixel(background, 21, c.logoY));
    // The logo's pixel (40, 40) lands at its origin plus 40: (61, 80) in the about box and (61,
    // 141) in the splash.
    EXPECT_EQ(Pixel(dlg, 21 + 40, c.logoY + 40), BitmapPixel(*logo, 40, 40));
    EXPECT_EQ(keld::gui::CountFramePixels(dlg.m_hWnd, CRect(0, 0, 500, 286), kKey), 0);
    // Away from logo and texts the picture is the background bitmap itself.
    EXPECT_EQ(Pixel(dlg, 300, 200), BitmapPixel(background, 300, 200));
    // In the about box this point lies inside the Support label's area, (49, 166) to (170, 186),
    // but beyond its short text, so it also shows that the label lets the picture through.
    EXPECT_EQ(Pixel(dlg, 140, 182), BitmapPixel(background, 140, 182));
    DeleteObject(background);
  }
}

TEST_F(SplashTest, TextsFontsAndColours) {
  AfxSetClock(MidJune2031);
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  struct Case {
    // A reference, so each case reads the open dialog's own control; the table must not outlive
    // dlg.
    CTextStatic& control;
    CString text;
    const char* face;
    // 7 * 96 / 72 is 9.33, kept as 9. In a LOGFONT a negative height asks for the character
    // height, a positive one for the whole cell.
    int height;  // 7 points at 96 dpi are 9 pixels
    int weight;
    COLORREF colour;
  } cases[] = {
      {dlg.m_stcVersion, "V.O.R.N. Brakvell\x99 Version " + module.GetVersion(), "Verdana", -9, 400,
       RGB(91, 158, 98)},
      {dlg.m_stcCopyright, "Copyright 1994 - 2031", "Verdana", -9, 400, RGB(91, 158, 98)},
      {dlg.m_stcRights, "All rights reserved.", "Verdana", -9, 400, RGB(91, 158, 98)},
      {dlg.m_stcModuleVersion, CKeldModule::GetVersion(KELD_SETTING_LIBRARY_FILE) + "  ", "Arial", -9, 700,
       RGB(255, 255, 255)},
      {dlg.m_stcClose, "[X]", "Verdana", -9, 700, RGB(255, 255, 255)},
      {dlg.m_stcTechLibrary, "Technical Library", "Verdana", -9, 400, RGB(127, 171, 157)},
      {dlg.m_stcTraining, "Training", "Verdana", -9, 400, RGB(127, 171, 157)},
      {dlg.m_stcSupport, "Support", "Verdana", -9, 400, RGB(127, 171, 157)},
  };
  for (const Case& c : cases) {
    CString text;
    c.control.GetWindowText(text);
    SCOPED_TRACE(c.text.GetString());
    EXPECT_EQ(text, c.text);
    LOGFONTA lf{};
    c.control.m_font.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(c.control.GetTextColor(), c.colour);
  }

  CString web;
  dlg.m_lnkWeb.GetWindowText(web);
  EXPECT_EQ(web, KELD_SETTING_WEB_DOMAIN);
  // The text shown and the address opened come from two settings, so each is checked on its own.
  EXPECT_EQ(dlg.m_lnkWeb.GetTarget(), KELD_SETTING_WEB_HOST);
  // The family's green, followed green and hover gold, darkened to read on the
  // light panel, and underlined as a link.
  EXPECT_EQ(dlg.m_lnkWeb.GetLinkColor(), RGB(65, 113, 70));
  EXPECT_EQ(dlg.m_lnkWeb.GetFollowedColor(), RGB(83, 110, 83));
  EXPECT_EQ(dlg.m_lnkWeb.GetHoverColor(), RGB(124, 100, 38));
  EXPECT_EQ(dlg.m_lnkWeb.GetUnderlineMode(), umAlways);
}

TEST_F(SplashTest, WithoutCurrentEntryTheBoxOpensWithAnEmptyName) {
  CKeldModule bare;
  // The module has no current entry, so GetAppBitMap gives null here and the dialog has to open
  // without a logo.
  SplashUnderTest dlg(&bare, nullptr, false, bare.GetAppBitMap());
  EXPECT_EQ(dlg.m_pAppBitmap, nullptr);
  Open(dlg, IDD_ABOUTBOX);
  CString text;
  dlg.m_stcVersion.GetWindowText(text);
  // A result of 0 means the text starts with this prefix. The empty name leaves the space after
  // "V.O.R.N." directly before the sign; the version number that follows is not compared.
  EXPECT_EQ(text.Find("V.O.R.N. \x99 Version "), 0) << text.GetString();
  EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(SplashTest, ButtonLabelsHaveTheirTooltips) {
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  EXPECT_EQ(dlg.m_tipCtrl.GetToolCount(), 3);
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {{IDC_ABOUT_TECHLIBRARY, "Technical Library Website"},
               {IDC_ABOUT_TRAINING, "Software and Engineering Courses Website"},
               {IDC_ABOUT_SUPPORT, "Software Support Website"}};
  for (const Case& c : cases) {
    CString text;
    // The tools are looked up by button id with the dialog as their window, so the ids must stay
    // distinct.
    dlg.m_tipCtrl.GetText(text, &dlg, c.id);
    EXPECT_EQ(text, c.text);
  }
  // Any other window asking gets an empty text, and the request counts as handled.
  NMTTDISPINFOA info{};
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(dlg.m_stcVersion.m_hWnd);
  info.hdr.code = TTN_NEEDTEXTA;
  // Filled beforehand, so that the empty text below can only come from the handler clearing it.
  std::strcpy(info.szText, "junk");
  dlg.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.szText, "");
}

// From the keyboard: the buttons, the web link and the close mark in turn,
// Enter opening the focused button's page and leaving the box open, Esc closing it.
TEST_F(SplashTest, TheKeyboardReachesTheButtonsTheLinkAndTheCloseMark) {
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  // The first label stands at the end again to check that Tab wraps round from the close mark. The
  // loop starts at 1 because the focus is on the first entry as soon as the box opens, before any
  // key.
  std::vector<CWnd*> order = {&dlg.m_stcTechLibrary, &dlg.m_stcTraining, &dlg.m_stcSupport, &dlg.m_lnkWeb,
                              &dlg.m_stcClose, &dlg.m_stcTechLibrary};
  EXPECT_EQ(CWnd::GetFocus(), order[0]);
  for (std::size_t i = 1; i < order.size(); ++i) {
    gui->PressKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), order[i]) << i;
  }
  // After the loop the focus is back on the Technical Library label, so one Tab brings it to
  // Training, whose page Enter must open.
  gui->PressKey(VK_TAB);
  gui->PressKey(VK_RETURN);
  EXPECT_THAT(Opened(), ElementsAre(OpenedAs(CSecSplashDlg::TrainingPage())));
  // With the second argument true, Tab goes backwards: from Training to Technical Library, then
  // round to the close mark.
  gui->PressKey(VK_TAB, true);
  gui->PressKey(VK_TAB, true);
  EXPECT_EQ(CWnd::GetFocus(), &dlg.m_stcClose);
  // Checked before Esc is pressed, so that a cancel caused by Enter would not be mistaken for the
  // one from Esc.
  EXPECT_EQ(dlg.cancels, 0);
  gui->PressKey(VK_ESCAPE);
  EXPECT_EQ(dlg.cancels, 1);

  // The splash has no buttons to reach: Tab goes between the link and the close
  // mark (which of them comes first is the window system's: Windows starts on the
  // first control shown, ours on the first hidden button).
  SplashUnderTest splash(&module, nullptr, true, logo.get());
  Open(splash, IDD_ABOUTBOX);
  gui->PressKey(VK_TAB);
  // Whichever control comes first is remembered, and the two further Tabs must go to the other one
  // and back. This shows a cycle of exactly two without fixing its order.
  CWnd* first = CWnd::GetFocus();
  ASSERT_TRUE(first == &splash.m_lnkWeb || first == &splash.m_stcClose);
  CWnd* second = first == &splash.m_lnkWeb ? static_cast<CWnd*>(&splash.m_stcClose) : &splash.m_lnkWeb;
  gui->PressKey(VK_TAB);
  EXPECT_EQ(CWnd::GetFocus(), second);
  gui->PressKey(VK_TAB);
  EXPECT_EQ(CWnd::GetFocus(), first);
}

TEST_F(SplashTest, ButtonsOpenTheirPagesOnRelease) {
  struct Case {
    CPoint press;
    CPoint release;
    CString page;
  } cases[] = {
      {{60, 149}, {60, 149}, CSecSplashDlg::TrainingPage()},
      {{30, 120}, {140, 130}, CSecSplashDlg::TechLibraryPage()},
      // Only the release is tested.
      {{60, 125}, {60, 174}, CSecSplashDlg::SupportPage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page.GetString());
    // The record of opened pages outlasts a single dialog, so it is emptied for each case;
    // otherwise ElementsAre would also see the pages of earlier rounds.
    ForgetOpened();
    SplashUnderTest dlg(&module, nullptr, false, logo.get());
    Open(dlg, IDD_ABOUTBOX);
    // In the third case the press at (60, 125) is on Technical Library and the release at (60,
    // 174) on Support, and Support's page is the one expected.
    PressRelease(dlg, c.press, c.release);
    gui->Pump();
    EXPECT_THAT(Opened(), ElementsAre(OpenedAs(c.page)));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.cancels, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
  }
  EXPECT_EQ(CSecSplashDlg::TechLibraryPage(), KELD_SETTING_WEB_HOST "/aboutus/techlibrary.asp");
  EXPECT_EQ(CSecSplashDlg::TrainingPage(), KELD_SETTING_WEB_HOST "/courses/index.asp");
  EXPECT_EQ(CSecSplashDlg::SupportPage(), KELD_SETTING_WEB_HOST "/software/support.asp");
}

TEST_F(SplashTest, InTheSplashAPressOnAButtonDragsAndOpensNothing) {
  SplashUnderTest dlg(&module, nullptr, true, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  // This point is inside the Technical Library area, where a click in the about box opens a page.
  PointAt(dlg, 60, 125);
  gui->PressButton(1);
  // An ASSERT, since the next line dereferences the result.
  ASSERT_NE(CWnd::GetCapture(), nullptr);
  // Compared by window handle, because in MFC GetCapture may return a temporary CWnd object
  // instead of dlg itself.
  EXPECT_EQ(CWnd::GetCapture()->m_hWnd, dlg.m_hWnd);
  EXPECT_TRUE(dlg.m_bDragging);
  gui->ReleaseButton(1);
  gui->Pump();
  EXPECT_THAT(Opened(), IsEmpty());
  EXPECT_FALSE(dlg.m_bDragging);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(SplashTest, DraggingKeepsTheGrabbedPointUnderThePointer) {
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  PointAt(dlg, 300, 20);
  gui->PressButton(1);
  // PointAt takes the dialog's coordinates, MovePointer the screen's. With the window grabbed at
  // (300, 20), a pointer at (700, 300) puts its corner at (700 - 300, 300 - 20) = (400, 280).
  gui->MovePointer(700, 300);
  CRect r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(400, 280));
  EXPECT_EQ(r.Size(), CSize(500, 286));
  gui->ReleaseButton(1);
  // A window still being dragged would follow this move to (-290, -10).
  gui->MovePointer(10, 10);
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(400, 280));  // released: the window stays
}

TEST_F(SplashTest, RightClickOnThePictureCloses) {
  struct Case {
    const char* where;
    bool closes;
  } cases[] = {{"logo", true}, {"version line", true}, {"[X]", false}, {"web link", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SplashUnderTest dlg(&module, nullptr, false, logo.get());
    Open(dlg, IDD_ABOUTBOX);
    // The default point is on the logo, which starts at (21, 40) in the about box. The other
    // places are taken from the open dialog, as their extent depends on the text.
    CPoint at(60, 80);
    if (std::string(c.where) == "version line") at = RectIn(dlg, dlg.m_stcVersion).CenterPoint();
    if (std::string(c.where) == "[X]") at = RectIn(dlg, dlg.m_stcClose).CenterPoint();
    if (std::string(c.where) == "web link") at = RectIn(dlg, dlg.m_lnkWeb).CenterPoint();
    CPoint screen = OnScreen(dlg, at.x, at.y);
    // The 3 is the right button; calls without it, as in the close mark's test, click the left
    // one.
    gui->Click(screen.x, screen.y, 3);
    gui->Pump();
    // The version line is a control of its own, yet a right click on it must close the box like
    // one on the picture, while the close mark and the link must not pass theirs on.
    EXPECT_EQ(dlg.cancels, c.closes ? 1 : 0);
  }
}

TEST_F(SplashTest, CloseMarkCloses) {
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  CPoint at = OnScreen(dlg, RectIn(dlg, dlg.m_stcClose).CenterPoint().x, RectIn(dlg, dlg.m_stcClose).CenterPoint().y);
  gui->Click(at.x, at.y);
  gui->Pump();
  EXPECT_EQ(dlg.cancels, 1);
  // Closing must not open a page as well.
  EXPECT_THAT(Opened(), IsEmpty());
}

}  // namespace
