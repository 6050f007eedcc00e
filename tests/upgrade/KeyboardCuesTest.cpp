// The keyboard on the three windows, on the headless backend and over real
// windows: until the keyboard has moved the focus no cue shows where it is, and a
// first Enter or Space closes the window as Esc does instead of acting on what the
// user cannot see; after Tab the cue shows and the keys act on the focused control.
#include "tests/ui/SplashTestFixture.h"

#include "upgrade/UpgradeNotify.h"

#include <memory>
#include <vector>

namespace {

using NotifyUnderTest = CancelCounting<CUpgradeNotify>;

class KeyboardCuesTest : public LogoDialogTest {
protected:
  void SetUp() override {
    LogoDialogTest::SetUp();
    InitWithLogo("Ze$de32");
  }
  static std::vector<COLORREF> PixelsOf(const CWnd& top, const CRect& r) {
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(Pixel(top, x, y));
    return pixels;
  }
  static int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

struct KeyPress {
  unsigned key;
  bool shift;
};

TEST_F(KeyboardCuesTest, AFirstKeyClosesTheWindowAndAfterTabTheKeysAct) {
  const CString download = KELD_SETTING_WEB_HOST "/software/ZESDE/description.asp";
  enum Window { Notify, About, Splash };
  struct Case {
    const char* name;
    Window window;
    std::vector<KeyPress> keys;
    int cancels;
    bool remind;
    std::vector<std::string> opened;
  } cases[] = {
      {"new version: Enter first", Notify, {{VK_RETURN, false}}, 1, false, {}},
      {"new version: Space first", Notify, {{VK_SPACE, false}}, 1, false, {}},
      {"new version: Tab, Enter", Notify, {{VK_TAB, false}, {VK_RETURN, false}}, 1, false, {OpenedAs(download)}},
      {"new version: Tab, Shift+Tab, Space", Notify, {{VK_TAB, false}, {VK_TAB, true}, {VK_SPACE, false}}, 1, true, {}},
      {"about: Enter first", About, {{VK_RETURN, false}}, 1, false, {}},
      {"about: Space first", About, {{VK_SPACE, false}}, 1, false, {}},
      {"about: Tab, Shift+Tab, Enter", About, {{VK_TAB, false}, {VK_TAB, true}, {VK_RETURN, false}}, 0, false,
       {OpenedAs(CSecSplashDlg::TechLibraryPage())}},
      {"splash: Enter first", Splash, {{VK_RETURN, false}}, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetOpened();
    std::unique_ptr<NotifyUnderTest> notify;
    std::unique_ptr<SplashUnderTest> splash;
    if (c.window == Notify) {
      notify = std::make_unique<NotifyUnderTest>(&module, "9.0.0.0", logo.get(), nullptr);
      Open(*notify, IDD_UPGRADE_NOTIFY);
    } else {
      splash = std::make_unique<SplashUnderTest>(&module, nullptr, c.window == Splash, logo.get());
      Open(*splash, IDD_ABOUTBOX);
    }
    for (const KeyPress& k : c.keys) gui->PressKey(k.key, k.shift);
    EXPECT_EQ(notify ? notify->cancels : splash->cancels, c.cancels);
    if (notify) {
      EXPECT_EQ(notify->IsRemindMeLater(), c.remind);
    }
    EXPECT_EQ(Opened(), c.opened);
  }
}

// The cue is the dotted rectangle around the focused link's text: none before
// the keyboard is used, on the new link after Tab, gone from the one it left.
TEST_F(KeyboardCuesTest, TheFocusCueShowsOnlyOnceTheKeyboardMovesTheFocus) {
  NotifyUnderTest dlg(&module, "9.0.0.0", logo.get(), nullptr);
  Open(dlg, IDD_UPGRADE_NOTIFY);
  ASSERT_EQ(CWnd::GetFocus(), &dlg.m_btnRemindLater);
  CRect remind = InFrame(dlg.m_btnRemindLater);
  CRect download = InFrame(dlg.m_btnDownload);
  remind.InflateRect(3, 2);
  download.InflateRect(3, 2);
  std::vector<COLORREF> remindUnfocused;
  std::vector<COLORREF> remindFocusedWithoutCue = PixelsOf(dlg, remind);
  std::vector<COLORREF> downloadUnfocused = PixelsOf(dlg, download);

  gui->PressKey(VK_TAB);
  ASSERT_EQ(CWnd::GetFocus(), &dlg.m_btnDownload);
  gui->Pump();
  remindUnfocused = PixelsOf(dlg, remind);
  EXPECT_EQ(Differing(remindFocusedWithoutCue, remindUnfocused), 0);
  // A dotted outline: about every other pixel of its edges.
  EXPECT_GT(Differing(downloadUnfocused, PixelsOf(dlg, download)), download.Width() / 2);

  gui->PressKey(VK_TAB, true);
  ASSERT_EQ(CWnd::GetFocus(), &dlg.m_btnRemindLater);
  gui->Pump();
  EXPECT_EQ(Differing(downloadUnfocused, PixelsOf(dlg, download)), 0);
  EXPECT_GT(Differing(remindUnfocused, PixelsOf(dlg, remind)), remind.Width() / 2);
}

}  // namespace
