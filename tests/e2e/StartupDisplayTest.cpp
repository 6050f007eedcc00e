// keldhost's start-up on a real X server (an Xvfb of this test's own) for a
// program whose newer version a loopback web site publishes: the new-version
// window as a user sees it, "Remind Me Later" clicked with xdotool, and the
// reminder in the settings. The screenshot stays in the build folder.
#include "LoopbackServers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

bool OnPath(const char* program) {
  std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Starts a program with this process's environment; its output goes to outPath
// when one is given.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& outPath = "") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits at most limitMs for a child; its exit code, or -1 (then it is killed).
int WaitFor(pid_t pid, int limitMs) {
  for (int waited = 0; waited <= limitMs; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

int RunTool(const std::vector<std::string>& argv, const std::string& outPath = "") {
  pid_t pid = Spawn(argv, outPath);
  return pid < 0 ? -1 : WaitFor(pid, 20000);
}

constexpr std::uint32_t Rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

struct Image {
  explicit Image(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Image() { cairo_surface_destroy(surface); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  std::uint32_t At(int x, int y) const {
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  int Count(int x0, int y0, int x1, int y1, std::uint32_t rgb) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) == rgb) ++n;
    return n;
  }
  // The box around everything that is not the black screen background.
  bool Window(int& left, int& top, int& right, int& bottom) const {
    left = Width(), top = Height(), right = -1, bottom = -1;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (At(x, y) != 0) {
          left = std::min(left, x), right = std::max(right, x + 1);
          top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    return right > left;
  }
  cairo_surface_t* surface;
};

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar.
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// Today's day number: whole days since 30 December 1899 of the local date.
long Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - DaysFromCivil(1899, 12, 30);
}

class StartupDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("import"))
      GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed (tools/install-deps.sh test)";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A black screen, so that the window is what is not black.
    m_server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-br",
                      "-nolisten", "tcp", "-noreset"});
    close(fds[1]);
    ASSERT_GT(m_server, 0);
    char buf[32] = {0};
    ssize_t n = read(fds[0], buf, sizeof(buf) - 1);
    close(fds[0]);
    ASSERT_GT(n, 0) << "Xvfb did not start";
    m_display = ":" + std::string(buf, static_cast<std::size_t>(n));
    while (!m_display.empty() && m_display.back() == '\n') m_display.pop_back();
    setenv("DISPLAY", m_display.c_str(), 1);
    unsetenv("KELD_SNAPSHOT_DIR");
    const char* dir = std::getenv("KELD_TEST_BINARY_DIR");
    m_out = std::string(dir ? dir : ".") + "/e2e-startup";
    std::filesystem::create_directories(m_out);
  }
  void TearDown() override {
    if (m_host > 0) WaitFor(m_host, 0);
    if (m_server > 0) {
      kill(m_server, SIGTERM);
      waitpid(m_server, nullptr, 0);
    }
  }

  pid_t m_server = -1;
  pid_t m_host = -1;
  std::string m_display;
  std::string m_out;
};

TEST_F(StartupDisplay, NewerVersionWindowThenRemindMeLater) {
  TempTree tree;
  LoopbackHttpServer site;
  site.Serve("/SW/BRAKVELL.txt", 200, "9.0.0.0\n");
  site.Start();
  setenv("KELD_WEB_BASE_URL", site.BaseURL().c_str(), 1);
  long before = Today();
  m_host = Spawn({KELDHOST_FILE, "--app", "Brakvell", "startup"});
  ASSERT_GT(m_host, 0);

  // Screenshots until the window is there with its message painted.
  const std::string shot = m_out + "/notify.png";
  const std::uint32_t kMessage = Rgb(0, 125, 195);
  int left = 0, top = 0, right = 0, bottom = 0;
  bool shown = false;
  for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
    if (RunTool({"import", "-display", m_display, "-window", "root", shot}) == 0) {
      Image image(shot);
      shown = image.Ok() && image.Window(left, top, right, bottom) && right - left == 500 && bottom - top == 286 &&
              image.Count(left + 189, top + 108, left + 495, top + 130, kMessage) > 20;
    }
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(shown) << "no new-version window on the screen; see " << shot;
  EXPECT_EQ(site.Paths(), std::vector<std::string>{"/SW/BRAKVELL.txt"});

  {
    Image image(shot);
    // The picture's dark band at the top with the white "[X]" in its corner.
    EXPECT_GT(image.Count(right - 30, top, right, top + 20, Rgb(255, 255, 255)), 3);
    // Both links in grey at the height of 157, on the light panel.
    EXPECT_GT(image.Count(left + 189, top + 155, left + 300, top + 175, Rgb(128, 128, 128)), 5);
    EXPECT_GT(image.Count(right - 180, top + 155, right - 24, top + 175, Rgb(128, 128, 128)), 5);
    EXPECT_EQ(image.Count(right - 23, top + 155, right, top + 175, Rgb(128, 128, 128)), 0);
    // The program's logo at (12, 101), with nothing of its key colour left.
    std::string logoPath = std::string(std::getenv("KELD_TEST_BINARY_DIR")) + "/res/bitmaps/bitmap-1207.png";
    Image logo(logoPath);
    ASSERT_TRUE(logo.Ok()) << logoPath;
    EXPECT_EQ(image.At(left + 12 + 40, top + 101 + 40), logo.At(40, 40));
    EXPECT_EQ(image.Count(left, top, right, bottom, Rgb(255, 128, 255)), 0);
  }

  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--sync", std::to_string(left + 189 + 30), std::to_string(top + 157 + 7),
                 "click", "1"}),
            0);
  EXPECT_EQ(WaitFor(m_host, 10000), 0) << "keldhost did not end after Remind Me Later";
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
