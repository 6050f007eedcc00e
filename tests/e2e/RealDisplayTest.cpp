// The toolkit on a real X server: an Xvfb of this test's own shows a test dialog
// and a message box through the X11 backend; screenshots are checked for what a
// user should see and kept in the build folder; xdotool moves and clicks.
#include "ChildProcess.h"
#include "ScreenImage.h"
#include "TempTree.h"
#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A tool that hangs (an X client on a busy machine) is killed rather than waited for.
int RunTool(const std::vector<std::string>& argv) { return WaitChild(StartChild(argv), 20000); }

class RealDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (!XvfbDisplay::ToolsFound())
      GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed (tools/install-deps.sh test)";
    ASSERT_TRUE(m_xvfb.Start("800x600x24")) << "Xvfb did not start";
    m_out = std::string(std::getenv("KELD_TEST_BINARY_DIR") ? std::getenv("KELD_TEST_BINARY_DIR") : ".") +
            "/e2e-gui";
    std::filesystem::create_directories(m_out);
  }
  void TearDown() override {
    if (m_host > 0) WaitChild(m_host, 0);
  }
  void StartHost(const char* mode) { m_host = StartChild({GUI_DIALOG_HOST, mode}); }
  // A folder of this test's own for the output of the tools it runs, as tests
  // run side by side.
  std::string Runs() {
    std::string folder = m_out + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Screenshots of the whole screen until one satisfies the check, for a few
  // seconds at most; the last one is kept as name.
  bool ShotUntil(const std::string& name, const std::function<bool(const ScreenImage&)>& check, ScreenImage& shot) {
    std::string path = m_out + "/" + name;
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (RunTool({"import", "-display", m_xvfb.Name(), "-window", "root", path}) == 0) {
        if (shot.Load(path) && check(shot)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // The id of the first window whose name matches, as it shows up within a few
  // seconds; empty when none does.
  std::string WindowNamed(const std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      ChildOutcome found = RunChild({"xdotool", "search", "--name", name}, Runs());
      if (found.exitCode == 0) return found.out.substr(0, found.out.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  // One property of a window as xprop prints it.
  std::string WindowProperty(const std::string& id, const char* name) {
    return RunChild({"xprop", "-id", id, name}, Runs()).out;
  }
  // The window says which process of which machine it belongs to.
  void ExpectClientProcess(const std::string& id) {
    char host[256] = "";
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(WindowProperty(id, "_NET_WM_PID"), "_NET_WM_PID(CARDINAL) = " + std::to_string(m_host) + "\n");
    EXPECT_EQ(WindowProperty(id, "WM_CLIENT_MACHINE"), "WM_CLIENT_MACHINE(STRING) = \"" + std::string(host) + "\"\n");
  }

  XvfbDisplay m_xvfb;
  pid_t m_host = -1;
  std::string m_out;
};

// The dialog sits at (40, 30), 500 by 286, over the splash picture; its text
// block starts at (189, 90) in client coordinates.
const int kLeft = 40, kTop = 30;

TEST_F(RealDisplay, DialogShowsHoversAndClosesFromItsCloseMark) {
  StartHost("dialog");
  ASSERT_GT(m_host, 0);
  ScreenImage shot;
  // The picture's dark top band and its light panel, then white text on it.
  bool shown = ShotUntil("dialog.png", [](const ScreenImage& s) {
    return s.At(kLeft + 250, kTop + 5) == Rgb(12, 22, 34) && s.Count(kLeft + 189, kTop + 90, kLeft + 480, kTop + 110, Rgb(255, 255, 255)) > 20;
  }, shot);
  ASSERT_TRUE(shown) << "see " << m_out << "/dialog.png";
  EXPECT_EQ(shot.At(5, 5), 0u);  // the root window around it stays black
  // The link in its link colour, the link button grey, the close mark white.
  EXPECT_GT(shot.Count(kLeft + 189, kTop + 105, kLeft + 400, kTop + 130, Rgb(0, 0, 238)), 10);
  EXPECT_GT(shot.Count(kLeft + 430, kTop, kLeft + 500, kTop + 20, Rgb(255, 255, 255)), 5);

  // Hovering the link turns it red.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(kLeft + 195), std::to_string(kTop + 113)}), 0);
  EXPECT_TRUE(ShotUntil("dialog-hover.png", [](const ScreenImage& s) {
    return s.Count(kLeft + 189, kTop + 105, kLeft + 400, kTop + 130, Rgb(255, 0, 0)) > 10;
  }, shot)) << "see " << m_out << "/dialog-hover.png";

  // Dragging the picture from client (300, 250) to screen (500, 400) puts the
  // window's corner at (200, 150): the pointer grab follows the pointer.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(kLeft + 300), std::to_string(kTop + 250), "mousedown", "1",
                     "mousemove", "400", "350", "mousemove", "500", "400", "mouseup", "1"}),
            0);
  EXPECT_TRUE(ShotUntil("dialog-dragged.png", [](const ScreenImage& s) {
    return s.At(200 + 250, 150 + 5) == Rgb(12, 22, 34) && s.At(kLeft + 5, kTop + 5) == 0;
  }, shot)) << "see " << m_out << "/dialog-dragged.png";

  // A click on "[X]" ends the modal run as cancelled.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(200 + 485), std::to_string(150 + 8), "click", "1"}), 0);
  EXPECT_EQ(WaitChild(m_host, 10000), 2);
  m_host = -1;
}

// What window managers and task switchers read of the dialog; on this bare
// server, with no window manager, the dialog takes the keyboard itself and Esc
// closes it.
TEST_F(RealDisplay, DialogIsNamedForTheWindowManagerAndTakesTheKeyboard) {
  StartHost("dialog");
  ASSERT_GT(m_host, 0);
  ScreenImage shot;
  ASSERT_TRUE(ShotUntil("dialog-keyboard.png", [](const ScreenImage& s) {
    return s.At(kLeft + 250, kTop + 5) == Rgb(12, 22, 34);
  }, shot)) << "see " << m_out << "/dialog-keyboard.png";
  const std::string id = WindowNamed("KeldE2E Dialog");
  ASSERT_FALSE(id.empty());
  ChildOutcome props = RunChild({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE", "_NET_WM_NAME", "WM_CLASS",
                                 "_MOTIF_WM_HINTS"}, Runs());
  EXPECT_NE(props.out.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << props.out;
  EXPECT_NE(props.out.find("_NET_WM_NAME(UTF8_STRING) = \"KeldE2E Dialog\""), std::string::npos) << props.out;
  EXPECT_NE(props.out.find("WM_CLASS(STRING) = \"gui_dialog_host\", \"Gui_dialog_host\""), std::string::npos)
      << props.out;
  EXPECT_NE(props.out.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0, 0x0, 0x0"), std::string::npos)
      << props.out;
  ChildOutcome info = RunChild({"xwininfo", "-id", id}, Runs());
  EXPECT_NE(info.out.find("Override Redirect State: no"), std::string::npos) << info.out;
  ExpectClientProcess(id);
  // A dialog is a task like any other.
  EXPECT_EQ(WindowProperty(id, "_NET_WM_STATE").find("SKIP"), std::string::npos);

  ASSERT_EQ(RunTool({"xdotool", "key", "Escape"}), 0);
  EXPECT_EQ(WaitChild(m_host, 10000), 2);
  m_host = -1;
}

// A splash screen is typed as one and kept off the task bar and the pager.
TEST_F(RealDisplay, TheSplashIsNoTaskOfItsOwn) {
  StartHost("splash");
  ASSERT_GT(m_host, 0);
  ScreenImage shot;
  ASSERT_TRUE(ShotUntil("splash-shown.png", [](const ScreenImage& s) {
    return s.At(kLeft + 250, kTop + 5) == Rgb(12, 22, 34);
  }, shot)) << "see " << m_out << "/splash-shown.png";
  const std::string id = WindowNamed("KeldE2E Splash");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(WindowProperty(id, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_SPLASH\n");
  EXPECT_EQ(WindowProperty(id, "_NET_WM_STATE"),
            "_NET_WM_STATE(ATOM) = _NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER\n");
  ExpectClientProcess(id);
  ASSERT_EQ(RunTool({"xdotool", "key", "Escape"}), 0);
  EXPECT_EQ(WaitChild(m_host, 10000), 2);
  m_host = -1;
}

// Under a window manager (openbox, when installed) the dialog keeps its place
// and the size it took from its picture, shows no frame, and after the window
// manager moves it its close mark is where a click finds it.
TEST_F(RealDisplay, UnderAWindowManagerTheDialogKeepsItsPlaceSizeAndClicks) {
  if (!OnPath("openbox")) GTEST_SKIP() << "openbox is needed for this one (tools/install-deps.sh test)";
  // openbox runs its start-up command once it is ready: a window mapped earlier
  // in its start-up may never be managed.
  std::string ready = Runs() + "/openbox.ready";
  std::filesystem::remove(ready);
  pid_t wm = StartChild({"openbox", "--sm-disable", "--startup", "touch " + ready}, Runs() + "/openbox.log");
  ASSERT_GT(wm, 0);
  struct StopWm {
    pid_t pid;
    ~StopWm() {
      kill(pid, SIGTERM);
      WaitChild(pid, 5000);
    }
  } stop{wm};
  for (int i = 0; i < 500 && !std::filesystem::exists(ready); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(ready)) << "openbox did not start";
  StartHost("dialog");
  ASSERT_GT(m_host, 0);
  ScreenImage shot;
  ASSERT_TRUE(ShotUntil("dialog-managed.png", [](const ScreenImage& s) {
    return s.At(kLeft + 250, kTop + 5) == Rgb(12, 22, 34) && s.At(kLeft + 498, kTop + 284) != 0;
  }, shot)) << "see " << m_out << "/dialog-managed.png";
  const std::string id = WindowNamed("KeldE2E Dialog");
  ASSERT_FALSE(id.empty());
  ChildOutcome info = RunChild({"xwininfo", "-id", id}, Runs());
  EXPECT_NE(info.out.find("Absolute upper-left X:  40\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Width: 500\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Height: 286\n"), std::string::npos) << info.out;
  EXPECT_EQ(shot.At(kLeft + 250, kTop - 3), 0u);  // no title bar above it
  // The window manager moves it; a click finds "[X]" where it went.
  ASSERT_EQ(RunTool({"xdotool", "windowmove", id, "100", "200"}), 0);
  bool moved = false;
  for (int i = 0; i < 100 && !moved; ++i) {
    moved = RunChild({"xwininfo", "-id", id}, Runs()).out.find("Absolute upper-left Y:  200\n") != std::string::npos;
    if (!moved) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(moved);
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(100 + 487), std::to_string(200 + 8), "click", "1"}), 0);
  EXPECT_EQ(WaitChild(m_host, 10000), 2);
  m_host = -1;
}

// On a 120-dpi screen (Xft.dpi) the dialog is shown a quarter larger, at its
// place scaled too, and a click on the close mark where it is shown closes it.
TEST_F(RealDisplay, OnAScaledScreenTheDialogIsLargerAndClicksLandWhereItIsDrawn) {
  ASSERT_EQ(RunTool({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", "Xft.dpi:\t120"}),
            0);
  StartHost("dialog");
  ASSERT_GT(m_host, 0);
  const int left = 50, top = 38;  // (40, 30) times 1.25, rounded
  ScreenImage shot;
  ASSERT_TRUE(ShotUntil("dialog-120dpi.png", [&](const ScreenImage& s) {
    return s.At(left + 312, top + 6) == Rgb(12, 22, 34) && s.At(left + 623, top + 356) != 0 &&
           s.At(left + 627, top + 360) == 0;
  }, shot)) << "see " << m_out << "/dialog-120dpi.png";
  const std::string id = WindowNamed("KeldE2E Dialog");
  ASSERT_FALSE(id.empty());
  ChildOutcome info = RunChild({"xwininfo", "-id", id}, Runs());
  EXPECT_NE(info.out.find("Width: 625\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Height: 358\n"), std::string::npos) << info.out;
  // "[X]" at (485, 8) of the dialog's design units.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(left + 606), std::to_string(top + 10), "click", "1"}), 0);
  EXPECT_EQ(WaitChild(m_host, 10000), 2);
  m_host = -1;
}

TEST_F(RealDisplay, MessageBoxShowsTextIconAndOk) {
  StartHost("msgbox");
  ASSERT_GT(m_host, 0);
  ScreenImage shot;
  bool shown = ShotUntil("messagebox.png", [](const ScreenImage& s) {
    // The yellow warning sign somewhere on the screen.
    return s.Count(0, 0, 800, 600, Rgb(255, 200, 0)) > 100;
  }, shot);
  ASSERT_TRUE(shown) << "see " << m_out << "/messagebox.png";
  EXPECT_GT(shot.Count(0, 0, 800, 600, Rgb(0, 0, 0)), 50);  // its text
  ASSERT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
  EXPECT_EQ(WaitChild(m_host, 10000), 1);  // IDOK
  m_host = -1;
}

struct Centre {
  int x, y;
};

// The centre of a window as xwininfo gives its place and size.
Centre WindowCentre(const std::string& xwininfo) {
  auto field = [&](const char* name) {
    std::size_t at = xwininfo.find(name);
    return at == std::string::npos ? -10000 : std::atoi(xwininfo.c_str() + at + std::strlen(name));
  };
  return Centre{field("Absolute upper-left X:") + field("Width:") / 2, field("Absolute upper-left Y:") + field("Height:") / 2};
}

// A host's own X11 window owns the about box it shows: the window manager is
// told the box is transient for the host's window, and the box opens centred
// over it, as over an owner of ours.
TEST_F(RealDisplay, AboutBoxIsOwnedByTheHostsOwnWindow) {
  TempTree tree;
  std::string out = Runs() + "/host.txt";
  m_host = StartChild({OWNED_ABOUT_HOST}, out);
  ASSERT_GT(m_host, 0);
  const std::string box = WindowNamed("^About Brakvell$");
  ASSERT_FALSE(box.empty()) << "no about box";
  std::string hostWindow;
  std::getline(std::ifstream(out) >> std::ws, hostWindow);
  ASSERT_EQ(hostWindow.rfind("0x", 0), 0u) << hostWindow;

  ChildOutcome props = RunChild({"xprop", "-id", box, "WM_TRANSIENT_FOR"}, Runs());
  EXPECT_NE(props.out.find("WM_TRANSIENT_FOR(WINDOW): window id # " + hostWindow), std::string::npos) << props.out;
  // The host's window is still its own: mapped, and named as it named it.
  ChildOutcome host = RunChild({"xwininfo", "-id", hostWindow}, Runs());
  EXPECT_NE(host.out.find("\"Host Window\""), std::string::npos) << host.out;
  EXPECT_NE(host.out.find("Map State: IsViewable"), std::string::npos) << host.out;
  const Centre hostCentre = WindowCentre(host.out), boxCentre = WindowCentre(RunChild({"xwininfo", "-id", box}, Runs()).out);
  EXPECT_LE(std::abs(boxCentre.x - hostCentre.x), 1) << boxCentre.x << " vs " << hostCentre.x;
  EXPECT_LE(std::abs(boxCentre.y - hostCentre.y), 1) << boxCentre.y << " vs " << hostCentre.y;

  ASSERT_EQ(RunTool({"xdotool", "key", "Escape"}), 0);
  EXPECT_EQ(WaitChild(m_host, 10000), 0);
  m_host = -1;
}

}  // namespace
