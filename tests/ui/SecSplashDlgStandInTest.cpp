// The about box and the splash on the headless backend: what its clock and its
// window records show (tips after their delay, double clicks, the splash's own
// 5 seconds, window kinds), and the version of the library file loaded.
#include "tests/ui/SplashTestFixture.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

#include <cstring>
#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The library's own version comes from the library file the process has loaded.
TEST_F(SplashTest, ModuleVersionIsTheLoadedLibrarysVersion) {
  const char* dir = std::getenv("KELD_TEST_BINARY_DIR");
  ASSERT_NE(dir, nullptr);
  std::string library = std::string(dir) + "/libOstrelKeld.so.5";
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  {
    SplashUnderTest dlg(&module, nullptr, true, logo.get());
    Open(dlg, IDD_ABOUTBOX);
    CString text;
    dlg.m_stcModuleVersion.GetWindowText(text);
    EXPECT_EQ(text, KELD_SETTING_LIBRARY_VERSION "  ");
  }
  dlclose(handle);
}

// Where a tip promises a page, a click opens it, and nowhere else: the tips
// cover the buttons, not the labels that run past them.
TEST_F(SplashTest, TipsShowExactlyWhereAClickOpensThePage) {
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  struct Case {
    CPoint at;
    bool tip;
  } cases[] = {{{25, 120}, true}, {{143, 120}, true}, {{160, 120}, false}, {{30, 150}, true}, {{100, 137}, false}};
  for (const Case& c : cases) {
    PointAt(dlg, 300, 250);
    gui->AdvanceClock(1000);
    PointAt(dlg, c.at.x, c.at.y);
    gui->AdvanceClock(600);
    EXPECT_EQ(dlg.m_tipCtrl.IsWindowVisible() != FALSE, c.tip) << c.at.x << "," << c.at.y;
    bool opens = dlg.m_rcTechLibrary.PtInRect(c.at) || dlg.m_rcTraining.PtInRect(c.at) ||
                 dlg.m_rcSupport.PtInRect(c.at);
    EXPECT_EQ(opens, c.tip) << c.at.x << "," << c.at.y;
  }
}

// The web link's tip and the buttons' are two controls: moving from the link
// to a button, the button's tip replaces the link's.
TEST_F(SplashTest, OneTipShowsAtATime) {
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  CRect link = RectIn(dlg, dlg.m_lnkWeb);
  PointAt(dlg, link.left + 2, link.CenterPoint().y);
  PointAt(dlg, link.CenterPoint().x, link.CenterPoint().y);
  gui->AdvanceClock(600);
  ASSERT_TRUE(dlg.m_lnkWeb.m_tipCtrl.IsWindowVisible());
  PointAt(dlg, 30, 150);
  gui->AdvanceClock(600);
  EXPECT_TRUE(dlg.m_tipCtrl.IsWindowVisible());
  EXPECT_FALSE(dlg.m_lnkWeb.m_tipCtrl.IsWindowVisible());
}

TEST_F(SplashTest, ADoubleClickOnAButtonOpensItsPageOnce) {
  std::string calls = tree.Path("opener.calls");
  WriteScript(bin + "/xdg-open", "echo \"$1\" >> '" + calls + "'\n");
  SplashUnderTest dlg(&module, nullptr, false, logo.get());
  Open(dlg, IDD_ABOUTBOX);
  CPoint on = OnScreen(dlg, 60, 148);
  gui->Click(on.x, on.y);
  gui->AdvanceClock(117);
  gui->Click(on.x, on.y);
  EXPECT_EQ(TempTree::ReadFile(calls), OpenedAs(CSecSplashDlg::TrainingPage()) + "\n");
  // A press elsewhere soon after still drags: the window follows the pointer.
  CPoint surface = OnScreen(dlg, 300, 20);
  gui->Click(surface.x, surface.y);
  gui->AdvanceClock(100);
  gui->MovePointer(surface.x, surface.y);
  gui->PressButton(1);
  gui->MovePointer(surface.x + 10, surface.y + 10);
  CRect r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), surface - CPoint(300, 20) + CPoint(10, 10));
  gui->ReleaseButton(1);
}

// What window managers and task switchers read: a frameless dialog named after
// the program, a splash screen, and tips that belong to their window.
TEST_F(SplashTest, WindowManagersAreToldWhatEachWindowIs) {
  CString name = module.GetProgramInfo()->GetName();
  SplashUnderTest about(&module, nullptr, false, logo.get());
  Open(about, IDD_ABOUTBOX);
  keld::gui::NativeWindowInfo info = keld::gui::NativeInfoOf(about.m_hWnd);
  EXPECT_EQ(info.kind, keld::gui::WindowKind::Dialog);
  EXPECT_TRUE(info.frameless);
  EXPECT_EQ(std::string(info.title), "About " + std::string(name.GetString()));
  keld::gui::NativeWindowInfo tip = keld::gui::NativeInfoOf(about.m_tipCtrl.m_hWnd);
  EXPECT_EQ(tip.kind, keld::gui::WindowKind::Tooltip);
  EXPECT_EQ(tip.owner, about.m_hWnd->native);

  SplashUnderTest splash(&module, nullptr, true, logo.get());
  Open(splash, IDD_ABOUTBOX);
  info = keld::gui::NativeInfoOf(splash.m_hWnd);
  EXPECT_EQ(info.kind, keld::gui::WindowKind::Splash);
  EXPECT_EQ(std::string(info.title), name.GetString());
}

TEST_F(SplashTest, SplashCancelsItselfAfterFiveSecondsOfTheClock) {
  SplashUnderTest splash(&module, nullptr, true, logo.get());
  Open(splash, IDD_ABOUTBOX);
  gui->AdvanceClock(4999);
  EXPECT_EQ(splash.cancels, 0);
  gui->AdvanceClock(1);
  EXPECT_EQ(splash.cancels, 1);
  gui->AdvanceClock(10000);
  EXPECT_EQ(splash.cancels, 1);  // the timer went with the first tick

  SplashUnderTest about(&module, nullptr, false, logo.get());
  Open(about, IDD_ABOUTBOX);
  gui->AdvanceClock(60000);
  EXPECT_EQ(about.cancels, 0);
}

// The modal run through the exported entry: it ends by itself, 5 s later.
TEST_F(SplashTest, ModalSplashEndsAfterFiveSeconds) {
  gui->PretendDisplay(true);
  std::uint64_t start = gui->NowMs();
  module.AboutBox(logo.get(), true, nullptr);
  EXPECT_GE(gui->NowMs() - start, 5000u);
  EXPECT_LT(gui->NowMs() - start, 5100u);
  EXPECT_EQ(gui->NativeWindows(), 0);
}

}  // namespace
