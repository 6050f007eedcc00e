// keldhost's start-up on a real X server (an Xvfb of this test's own) for a
// program whose newer version a loopback web site publishes: the new-version
// window as a user sees it, "Remind Me Later" clicked with xdotool, and the
// reminder in the settings. The screenshot stays in the build folder.
#include "ChildProcess.h"
#include "LoopbackServers.h"
#include "ScreenImage.h"
#include "TempTree.h"
#include "XvfbDisplay.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

int RunTool(const std::vector<std::string>& argv, const std::string& outPath = "") {
  return WaitChild(StartChild(argv, outPath), 20000);
}

// The box around everything that is not the black screen background.
bool WindowBox(const ScreenImage& image, int& left, int& top, int& right, int& bottom) {
  left = image.Width(), top = image.Height(), right = -1, bottom = -1;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.At(x, y) != 0) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  return right > left;
}

// Today's day number: whole days since 30 December 1899 of the local date.
long Today() { return static_cast<long>(COleDateTime::GetCurrentTime().m_dt); }

class StartupDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (!XvfbDisplay::ToolsFound())
      GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed (tools/install-deps.sh test)";
    // A black screen, so that the window is what is not black.
    ASSERT_TRUE(m_xvfb.Start("1024x768x24", {"-br"})) << "Xvfb did not start";
    unsetenv("KELD_SNAPSHOT_DIR");
    const char* dir = std::getenv("KELD_TEST_BINARY_DIR");
    m_out = std::string(dir ? dir : ".") + "/e2e-startup";
    std::filesystem::create_directories(m_out);
  }
  void TearDown() override {
    if (m_host > 0) WaitChild(m_host, 0);
  }

  XvfbDisplay m_xvfb;
  pid_t m_host = -1;
  std::string m_out;
};

TEST_F(StartupDisplay, NewerVersionWindowThenRemindMeLater) {
  TempTree tree;
  LoopbackHttpServer site;
  site.Serve("/SW/BRAKVELL.txt", 200, "9.0.0.0\n");
  site.Start();
  setenv("KELD_WEB_BASE_URL", site.BaseURL().c_str(), 1);
  long before = Today();
  m_host = StartChild({KELDHOST_FILE, "--app", "Brakvell", "startup"});
  ASSERT_GT(m_host, 0);

  // Screenshots until the window is there with its message painted.
  const std::string shot = m_out + "/notify.png";
  const std::uint32_t kMessage = Rgb(0, 125, 195);
  int left = 0, top = 0, right = 0, bottom = 0;
  bool shown = false;
  for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
    if (RunTool({"import", "-display", m_xvfb.Name(), "-window", "root", shot}) == 0) {
      ScreenImage image(shot);
      shown = image.Ok() && WindowBox(image, left, top, right, bottom) && right - left == 500 && bottom - top == 286 &&
              image.Count(left + 189, top + 108, left + 495, top + 130, kMessage) > 20;
    }
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(shown) << "no new-version window on the screen; see " << shot;
  EXPECT_EQ(site.Paths(), std::vector<std::string>{"/SW/BRAKVELL.txt"});

  {
    ScreenImage image(shot);
    // The picture's dark band at the top with the white "[X]" in its corner.
    EXPECT_GT(image.Count(right - 30, top, right, top + 20, Rgb(255, 255, 255)), 3);
    // Both links in grey at the height of 157, on the light panel.
    EXPECT_GT(image.Count(left + 189, top + 155, left + 300, top + 175, Rgb(128, 128, 128)), 5);
    EXPECT_GT(image.Count(right - 180, top + 155, right - 24, top + 175, Rgb(128, 128, 128)), 5);
    EXPECT_EQ(image.Count(right - 23, top + 155, right, top + 175, Rgb(128, 128, 128)), 0);
    // The program's logo at (12, 101), with nothing of its key colour left.
    std::string logoPath = std::string(std::getenv("KELD_TEST_BINARY_DIR")) + "/res/bitmaps/bitmap-1207.png";
    ScreenImage logo(logoPath);
    ASSERT_TRUE(logo.Ok()) << logoPath;
    EXPECT_EQ(image.At(left + 12 + 40, top + 101 + 40), logo.At(40, 40));
    EXPECT_EQ(image.Count(left, top, right, bottom, Rgb(255, 128, 255)), 0);
  }

  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", std::to_string(left + 189 + 30), std::to_string(top + 157 + 7),
                 "click", "1"}),
            0);
  EXPECT_EQ(WaitChild(m_host, 10000), 0) << "keldhost did not end after Remind Me Later";
  m_host = -1;

  unsetenv("DISPLAY");
  const std::string out = tree.Path("w0.txt");
  ASSERT_EQ(RunTool({KELDHOST_FILE, "--app", "Brakvell", "get", "W0"}, out), 0);
  std::string w0 = TempTree::ReadFile(out);
  long after = Today();
  EXPECT_TRUE(w0 == std::to_string(before + 30) + "\n" || w0 == std::to_string(after + 30) + "\n") << w0;
  EXPECT_EQ(site.Paths().size(), 1u);
}

}  // namespace
