// What the pictures look like to a user: logos that keep clear of the buttons
// below them with smooth edges and no pink fringe, buttons that answer the
// pointer, and links that can be read in every state.
#include "tests/ui/DialogTestSupport.h"

#include "ui/SecSplashDlg.h"
#include "upgrade/UpgradeNotify.h"

#include "res/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

const COLORREF kKey = RGB(255, 128, 255);

// WCAG relative luminance and contrast ratio.
double Luminance(COLORREF c) {
  auto channel = [](int v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using PicturesTest = LogoDialogTest;

TEST_F(PicturesTest, LogosHaveSmoothEdgesNoFringeAndKeepClearOfTheButtons) {
  for (int id = IDB_LOGO_FIRST; id <= IDB_LOGO_LAST; ++id) {
    HBITMAP logo = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    ASSERT_NE(logo, nullptr) << id;
    std::set<COLORREF> colours;
    int fringe = 0, below = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 125; ++x) {
        COLORREF c = BitmapPixel(logo, x, y);
        colours.insert(c);
        // Shown at (21, 40) in the about box, the first button starts 75 rows down.
        if (y >= 75 && c != kKey) ++below;
        // An edge mixed with the key colour would show as a pink rim: the key
        // itself is let through, a near copy of it is not.
        int d = std::abs(GetRValue(c) - 255) + std::abs(GetGValue(c) - 128) + std::abs(GetBValue(c) - 255);
        if (c != kKey && d < 40) ++fringe;
      }
    EXPECT_EQ(below, 0) << id;
    EXPECT_EQ(fringe, 0) << id;
    EXPECT_GT(colours.size(), 20u) << id << ": edges are not smoothed";
    DeleteObject(logo);
  }
}

TEST_F(PicturesTest, EveryProgramsLogoIsItsOwn) {
  std::vector<HBITMAP> logos;
  for (int id = IDB_LOGO_FIRST; id <= IDB_LOGO_LAST; ++id) logos.push_back(LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
  for (std::size_t i = 0; i < logos.size(); ++i)
    for (std::size_t j = i + 1; j < logos.size(); ++j) {
      // The marks differ, not only the colours: compare where the white mark is.
      int differ = 0;
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
          differ += (BitmapPixel(logos[i], x, y) == RGB(255, 255, 255)) !=
                    (BitmapPixel(logos[j], x, y) == RGB(255, 255, 255));
      EXPECT_GT(differ, 40) << IDB_LOGO_FIRST + i << " and " << IDB_LOGO_FIRST + j;
    }
  for (HBITMAP logo : logos) DeleteObject(logo);
}

TEST_F(PicturesTest, AboutBoxButtonsLightUpAndShowTheHand) {
  InitWithLogo("Brakvell");
  CSecSplashDlg dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  CRect button = dlg.m_rcTraining;
  const COLORREF lit = RGB(24, 70, 78);
  EXPECT_EQ(keld::gui::CountFramePixels(dlg.m_hWnd, button, lit), 0);
  PointAt(dlg, button.left + 5, button.top + 10);
  EXPECT_EQ(gui->Cursor(), keld::gui::PointerShape::Hand);
  EXPECT_GT(keld::gui::CountFramePixels(dlg.m_hWnd, button, lit), button.Width() * button.Height() / 2);
  EXPECT_EQ(keld::gui::CountFramePixels(dlg.m_hWnd, dlg.m_rcSupport, lit), 0);
  PointAt(dlg, 300, 250);
  EXPECT_EQ(gui->Cursor(), keld::gui::PointerShape::Arrow);
  EXPECT_EQ(keld::gui::CountFramePixels(dlg.m_hWnd, button, lit), 0);
}

// The colour most pixels of a control's area show besides the text's own: what
// the text is read against (over a shaded picture the text's one colour can
// outnumber each of the picture's).
COLORREF Behind(const CDialog& dlg, const CWnd& control, COLORREF text) {
  CRect r;
  control.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  std::map<COLORREF, int> counts;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = keld::gui::FramePixel(dlg.m_hWnd, x, y);
      if (c != text) ++counts[c];
    }
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

int Drawn(const CDialog& dlg, const CWnd& control, COLORREF colour) {
  CRect r;
  control.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  return keld::gui::CountFramePixels(dlg.m_hWnd, r, colour);
}

// The longest run of one colour along a row of a control's area: an underline
// runs the text's whole width, letters only their strokes'.
int LongestRun(const CDialog& dlg, const CWnd& control, COLORREF colour) {
  CRect r;
  control.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  int longest = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left, run = 0; x < r.right; ++x) {
      run = keld::gui::FramePixel(dlg.m_hWnd, x, y) == colour ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}

// Every state of every link, measured on the drawn pixels: at least 3:1, and
// the site's link, small text on the light panel, 4.5:1 and underlined.
TEST_F(PicturesTest, EveryLinkStateReadsAgainstWhatIsBehindIt) {
  InitWithLogo("Brakvell");
  for (bool splash : {false, true}) {
    CSecSplashDlg dlg(&module, nullptr, splash, logo.get());
    Open(dlg, IDD_ABOUTBOX);
    CHyperLink& link = dlg.m_lnkWeb;
    for (int state = 0; state < 3; ++state) {
      if (state == 1) link.SetFollowed(true);
      if (state == 2) PointAt(link, 2, 2);
      gui->Pump();
      COLORREF text = link.CurrentTextColor();
      ASSERT_GT(Drawn(dlg, link, text), 5) << state;
      EXPECT_GE(Contrast(text, Behind(dlg, link, text)), 4.5) << "state " << state << (splash ? " splash" : " about");
      CRect r;
      link.GetWindowRect(&r);
      EXPECT_GE(LongestRun(dlg, link, text), r.Width() * 3 / 4) << "state " << state << (splash ? " splash" : " about");
    }
    PointAt(dlg, 300, 250);
    dlg.DestroyWindow();
  }
  CUpgradeNotify notify(&module, "9.0.0.0", logo.get(), nullptr);
  Open(notify, IDD_UPGRADE_NOTIFY);
  for (CLinkButton* button : {&notify.m_btnRemindLater, &notify.m_btnDownload}) {
    for (bool hover : {false, true}) {
      if (hover) PointAt(*button, 2, 2);
      else PointAt(notify, 300, 250);
      COLORREF text = button->CurrentTextColor();
      ASSERT_GT(Drawn(notify, *button, text), 5);
      EXPECT_GE(Contrast(text, Behind(notify, *button, text)), 3.0) << (hover ? "hover" : "rest");
    }
  }
}

}  // namespace

// Bitmaps are found by number, as MAKEINTRESOURCE names them; a string name
// finds nothing, since only numbered resources are linked in.
TEST_F(PicturesTest, BitmapsAreFoundByNumberNotByName) {
  HBITMAP byNumber = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_LOGO_FIRST));
  EXPECT_NE(byNumber, nullptr);
  DeleteObject(byNumber);
  EXPECT_EQ(LoadBitmapA(AfxGetResourceHandle(), "IDB_LOGO_FIRST"), nullptr);
  EXPECT_EQ(LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_LOGO_LAST + 100)), nullptr);
}
