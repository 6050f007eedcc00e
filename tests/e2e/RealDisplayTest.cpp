// The toolkit on a real X server: an Xvfb of this test's own shows a test dialog
// and a message box through the X11 backend; screenshots are checked for what a
// user should see and kept in the build folder; xdotool moves and clicks.
#include <gtest/gtest.h>

#include <cairo.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

bool OnPath(const char* program) {
  std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            int stdoutFd = -1) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  for (auto& e : env) envStrings.push_back(e);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int RunTool(const std::vector<std::string>& argv) {
  pid_t pid = Spawn(argv);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for a child to end, at most limitMs; its exit code, or -1.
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

struct Shot {
  cairo_surface_t* surface = nullptr;
  ~Shot() {
    if (surface) cairo_surface_destroy(surface);
  }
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
};

constexpr std::uint32_t Rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

class RealDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("import"))
      GTEST_SKIP() << "Xvfb, xdotool and ImageMagick are needed (tools/install-deps.sh test)";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string fd = std::to_string(fds[1]);
    m_server = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"});
    close(fds[1]);
    ASSERT_GT(m_server, 0);
    char buf[32] = {0};
    ssize_t n = read(fds[0], buf, sizeof(buf) - 1);
    close(fds[0]);
    ASSERT_GT(n, 0) << "Xvfb did not start";
    m_display = ":" + std::string(buf, static_cast<std::size_t>(n));
    while (!m_display.empty() && (m_display.back() == '\n')) m_display.pop_back();
    setenv("DISPLAY", m_display.c_str(), 1);
    m_out = std::string(std::getenv("KELD_TEST_BINARY_DIR") ? std::getenv("KELD_TEST_BINARY_DIR") : ".") +
            "/e2e-gui";
    std::filesystem::create_directories(m_out);
  }
  void TearDown() override {
    if (m_host > 0) WaitFor(m_host, 0);
    if (m_server > 0) {
      kill(m_server, SIGTERM);
      waitpid(m_server, nullptr, 0);
    }
  }
  void StartHost(const char* mode) { m_host = Spawn({GUI_DIALOG_HOST, mode}); }
  // Screenshots of the whole screen until one satisfies the check, for a few
  // seconds at most; the last one is kept as name.
  bool ShotUntil(const std::string& name, const std::function<bool(const Shot&)>& check, Shot& shot) {
    std::string path = m_out + "/" + name;
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (RunTool({"import", "-display", m_display, "-window", "root", path}) == 0) {
        if (shot.surface) cairo_surface_destroy(shot.surface);
        shot.surface = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(shot.surface) == CAIRO_STATUS_SUCCESS && check(shot)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  pid_t m_server = -1;
  pid_t m_host = -1;
  std::string m_display;
  std::string m_out;
};

// The dialog sits at (40, 30), 500 by 286, over the splash picture; its text
// block starts at (189, 90) in client coordinates.
const int kLeft = 40, kTop = 30;

TEST_F(RealDisplay, DialogShowsHoversAndClosesFromItsCloseMark) {
  StartHost("dialog");
  ASSERT_GT(m_host, 0);
  Shot shot;
  // The picture's dark top band and its light panel, then white text on it.
  bool shown = ShotUntil("dialog.png", [](const Shot& s) {
    return s.At(kLeft + 250, kTop + 5) == Rgb(12, 22, 34) && s.Count(kLeft + 189, kTop + 90, kLeft + 480, kTop + 110, Rgb(255, 255, 255)) > 20;
  }, shot);
  ASSERT_TRUE(shown) << "see " << m_out << "/dialog.png";
  EXPECT_EQ(shot.At(5, 5), 0u);  // the root window around it stays black
  // The link in its link colour, the link button grey, the close mark white.
  EXPECT_GT(shot.Count(kLeft + 189, kTop + 105, kLeft + 400, kTop + 130, Rgb(0, 0, 238)), 10);
  EXPECT_GT(shot.Count(kLeft + 430, kTop, kLeft + 500, kTop + 20, Rgb(255, 255, 255)), 5);

  // Hovering the link turns it red.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(kLeft + 195), std::to_string(kTop + 113)}), 0);
  EXPECT_TRUE(ShotUntil("dialog-hover.png", [](const Shot& s) {
    return s.Count(kLeft + 189, kTop + 105, kLeft + 400, kTop + 130, Rgb(255, 0, 0)) > 10;
  }, shot)) << "see " << m_out << "/dialog-hover.png";

  // Dragging the picture from client (300, 250) to screen (500, 400) puts the
  // window's corner at (200, 150): the pointer grab follows the pointer.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(kLeft + 300), std::to_string(kTop + 250), "mousedown", "1",
                     "mousemove", "400", "350", "mousemove", "500", "400", "mouseup", "1"}),
            0);
  EXPECT_TRUE(ShotUntil("dialog-dragged.png", [](const Shot& s) {
    return s.At(200 + 250, 150 + 5) == Rgb(12, 22, 34) && s.At(kLeft + 5, kTop + 5) == 0;
  }, shot)) << "see " << m_out << "/dialog-dragged.png";

  // A click on "[X]" ends the modal run as cancelled.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(200 + 485), std::to_string(150 + 8), "click", "1"}), 0);
  EXPECT_EQ(WaitFor(m_host, 10000), 2);
  m_host = -1;
}

TEST_F(RealDisplay, MessageBoxShowsTextIconAndOk) {
  StartHost("msgbox");
  ASSERT_GT(m_host, 0);
  Shot shot;
  bool shown = ShotUntil("messagebox.png", [](const Shot& s) {
    // The yellow warning sign somewhere on the screen.
    return s.Count(0, 0, 800, 600, Rgb(255, 200, 0)) > 100;
  }, shot);
  ASSERT_TRUE(shown) << "see " << m_out << "/messagebox.png";
  EXPECT_GT(shot.Count(0, 0, 800, 600, Rgb(0, 0, 0)), 50);  // its text
  ASSERT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
  EXPECT_EQ(WaitFor(m_host, 10000), 1);  // IDOK
  m_host = -1;
}

}  // namespace
