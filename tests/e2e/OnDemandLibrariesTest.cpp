// libcurl, cairo, fontconfig, Xlib, RandR and libdbus (asked whether assistive
// technology is on) are loaded when a feature first needs them: the library names
// none of them, a host that shows nothing and asks nothing loads none, and a host
// whose machine lacks them (a mount namespace with /dev/null over each file) still
// keeps its settings, finds no newer version and shows no window, with the missing
// library in the trace.
#include "ChildProcess.h"
#include "LoopbackServers.h"
#include "TempTree.h"
#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> OnDemandSonames() {
  std::vector<std::string> names;
  std::stringstream list(ON_DEMAND_SONAMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// What a host must not load unless it draws or asks the web site: the libraries
// and the trees under them.
const char* const kWindowSystem[] = {"libcairo", "libfontconfig", "libfreetype", "libX11", "libXrandr", "libxcb"};
const char* const kNetworkStack[] = {"libcurl", "libssl", "libgnutls", "libnghttp2", "libssh", "libldap", "libkrb5"};

// The files the loader opened, from its LD_DEBUG=files lines.
std::vector<std::string> LoadedFiles(const std::string& loaderLog) {
  std::vector<std::string> files;
  std::stringstream lines(loaderLog);
  for (std::string line; std::getline(lines, line);) {
    std::size_t at = line.find("file=");
    if (at == std::string::npos) continue;
    std::size_t end = line.find_first_of(" \t", at);
    files.push_back(line.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5));
  }
  return files;
}

bool LoadedAny(const std::vector<std::string>& files, const char* const* prefixes, std::size_t count,
               std::string& which) {
  for (const std::string& file : files)
    for (std::size_t i = 0; i < count; ++i)
      if (file.rfind(prefixes[i], 0) == 0) {
        which = file;
        return true;
      }
  return false;
}

// Every file the loader would take for soname: its real path and, on a system
// whose /lib is its own folder, the same name there.
std::vector<std::string> FilesOf(const std::string& soname) {
  std::vector<std::string> files;
  void* handle = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) return files;
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
    std::error_code ec;
    fs::path real = fs::canonical(map->l_name, ec);
    if (!ec) {
      files.push_back(real.string());
      for (const char* top : {"/lib/", "/usr/lib/"}) {
        std::string rel = real.string();
        for (const char* other : {"/usr/lib/", "/lib/"})
          if (rel.rfind(other, 0) == 0) rel = top + rel.substr(std::string(other).size());
        if (rel != real.string() && fs::exists(rel) && fs::canonical(rel, ec) != real) files.push_back(rel);
      }
    }
  }
  // Left loaded: unloading would lose what the library allocated as it loaded,
  // which the leak checker then reports.
  return files;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Runs as root, or (KELD_TEST_AS_USER set) as that unprivileged user, on folders
// an administrator prepared.
class OnDemandLibraries : public ::testing::Test {
protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("KELD_SNAPSHOT_DIR");
    unsetenv("LD_DEBUG");
    const char* user = std::getenv("KELD_TEST_AS_USER");
    if (user && *user) {
      if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
      m_user = static_cast<uid_t>(std::stoul(user));
      m_as = AsUser(m_user);
      fs::permissions(tree.Root(), fs::perms(0755));
      for (const char* own : {"documents", "home"}) ASSERT_EQ(chown(tree.Path(own).c_str(), m_user, m_user), 0);
      ChildOutcome admin = RunChild({KELDHOST_FILE, "repair-folders"}, tree.Root());
      ASSERT_EQ(admin.exitCode, 0) << admin.out << admin.err;
    }
    // The check names the store; start-up the program's web name.
    site.Serve("/SW/BRK.txt", 200, "9.0.0.0\n");
    site.Serve("/SW/BRAKVELL.txt", 200, "9.0.0.0\n");
    site.Start();
    setenv("KELD_WEB_BASE_URL", site.BaseURL().c_str(), 1);
    setenv("no_proxy", "127.0.0.1", 1);
  }
  void TearDown() override { unsetenv("LD_DEBUG"); }

  ChildOutcome Host(const std::vector<std::string>& args) {
    std::vector<std::string> argv = m_as;
    argv.push_back(KELDHOST_FILE);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunChild(argv, tree.Root());
  }

  // keldhost in a mount namespace where every on-demand library is /dev/null:
  // unshare -m as root, unshare -rm as the second user.
  ChildOutcome HostWithoutLibraries(const std::vector<std::string>& args) {
    return RunChild(WithoutLibraries(args), tree.Root());
  }
  std::vector<std::string> WithoutLibraries(const std::vector<std::string>& args) {
    std::vector<std::string> argv = m_as;
    argv.insert(argv.end(), {"unshare", m_as.empty() ? "-m" : "-rm", "sh", "-c",
                             "while [ \"$1\" != -- ]; do mount --bind /dev/null \"$1\" || exit 125; shift; done; "
                             "shift; exec \"$@\"",
                             "sh"});
    for (const std::string& soname : OnDemandSonames())
      for (const std::string& file : FilesOf(soname)) argv.push_back(file);
    argv.push_back("--");
    argv.push_back(KELDHOST_FILE);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }

  std::string Trace() const { return TempTree::ReadFile(tree.Path("documents/SpecialDebug_Brakvell.txt")); }

  TempTree tree;
  LoopbackHttpServer site;
  uid_t m_user = 0;
  std::vector<std::string> m_as;
};

}  // namespace

TEST(OnDemandLibrariesLink, TheLibraryNeedsNoneOfThem) {
  ChildOutcome dynamic = RunChild({"readelf", "-d", OSTRELKELD_FILE}, fs::temp_directory_path().string());
  ASSERT_EQ(dynamic.exitCode, 0) << dynamic.err;
  ASSERT_NE(dynamic.out.find("(NEEDED)"), std::string::npos) << dynamic.out;
  ASSERT_EQ(OnDemandSonames().size(), 6u) << ON_DEMAND_SONAMES;
  for (const std::string& soname : OnDemandSonames())
    EXPECT_EQ(dynamic.out.find("[" + soname + "]"), std::string::npos) << soname << " is needed:\n" << dynamic.out;
}

// Each command loads only what its feature needs; the web check loads the network
// stack and still no window system.
TEST_F(OnDemandLibraries, EachCommandLoadsOnlyWhatItNeeds) {
  // Without a display the windows of start-up and the about box do not show: their
  // bitmaps and fonts are never drawn.
  struct Case {
    std::vector<std::string> args;
    bool network;
    const char* out;  // null: not compared
  } cases[] = {
      {{"info"}, false, nullptr},
      {{"--app", "Brakvell", "set", "W0", ""}, false, ""},
      {{"--app", "Brakvell", "startup"}, true, ""},  // the check is due: no W0
      {{"--app", "Brakvell", "about"}, false, ""},
      {{"--app", "Brakvell", "get", "W0"}, false, nullptr},
      {{"--app", "Brakvell", "policy"}, false, nullptr},
      {{"--app", "Brakvell", "check", "--version", "1.0.0.0"}, true, "9.0.0.0\n"},
  };
  setenv("LD_DEBUG", "files", 1);
  for (const Case& c : cases) {
    ChildOutcome run = Host(c.args);
    const std::string command = c.args[c.args.size() > 1 ? 2 : 0];
    ASSERT_EQ(run.exitCode, 0) << command << run.err;
    std::vector<std::string> files = LoadedFiles(run.err);
    ASSERT_FALSE(files.empty()) << command << ": no loader log";
    std::string which;
    EXPECT_FALSE(LoadedAny(files, kWindowSystem, std::size(kWindowSystem), which)) << command << " loaded " << which;
    if (c.network) {
      EXPECT_TRUE(LoadedAny(files, kNetworkStack, 1, which)) << command << " did not load libcurl";
    } else {
      EXPECT_FALSE(LoadedAny(files, kNetworkStack, std::size(kNetworkStack), which)) << command << " loaded " << which;
    }
    if (c.out) {
      EXPECT_EQ(run.out, c.out) << command;
    }
  }
}

TEST_F(OnDemandLibraries, AHostWithoutThemKeepsItsSettings) {
  ChildOutcome set = HostWithoutLibraries({"--app", "Brakvell", "set", "W0", "44000"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  ChildOutcome get = HostWithoutLibraries({"--app", "Brakvell", "get", "W0"});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "44000\n");
  EXPECT_EQ(Host({"--app", "Brakvell", "get", "W0"}).out, "44000\n");  // the same file, outside
}

TEST_F(OnDemandLibraries, WithoutLibcurlNoNewerVersionIsFoundAndTheTraceSaysWhy) {
  ASSERT_EQ(Host({"logmodes", "Brakvell", "file"}).exitCode, 0);
  ChildOutcome check = HostWithoutLibraries({"--app", "Brakvell", "check", "--version", "1.0.0.0"});
  EXPECT_EQ(check.exitCode, 4) << check.err;
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, "keldhost: the site could not be asked: the web transport (libcurl) could not be loaded\n");
  EXPECT_TRUE(site.Paths().empty());
  std::string trace = Trace();
  EXPECT_NE(trace.find("Could not load libcurl"), std::string::npos) << trace;
  EXPECT_NE(trace.find("file too short"), std::string::npos) << trace;  // the loader's reason

  // The same check with the library there finds the published version.
  EXPECT_EQ(Host({"--app", "Brakvell", "check", "--version", "1.0.0.0"}).out, "9.0.0.0\n");
}

// Start-up and the about box on a display, without cairo to draw: nothing shows,
// as on a machine without a display, and the host ends normally.
TEST_F(OnDemandLibraries, WithoutCairoStartupAndAboutShowNoWindow) {
  if (!XvfbDisplay::ToolsFound()) GTEST_SKIP() << "Xvfb is needed (tools/install-deps.sh test)";
  XvfbDisplay xvfb;
  ASSERT_TRUE(xvfb.Start("800x600x24")) << "Xvfb did not start";
  ASSERT_EQ(Host({"logmodes", "Brakvell", "file"}).exitCode, 0);
  // Each process traces afresh: one line for each library it could not load, and
  // only start-up asks the web site.
  struct Case {
    const char* command;
    std::size_t curlLines;
  } cases[] = {{"startup", 1}, {"about", 0}};
  for (const Case& c : cases) {
    // A shown about box would wait for a click; the bound only ends a hang.
    EXPECT_EQ(WaitChild(StartChild(WithoutLibraries({"--app", "Brakvell", c.command})), 8000), 0) << c.command;
    std::string trace = Trace();
    EXPECT_EQ(Count(trace, "Could not load libcairo"), 1u) << c.command << trace;
    EXPECT_EQ(Count(trace, "Could not load libfontconfig"), 1u) << c.command << trace;
    EXPECT_EQ(Count(trace, "Could not load libcurl"), c.curlLines) << c.command << trace;
  }
  unsetenv("DISPLAY");
}
