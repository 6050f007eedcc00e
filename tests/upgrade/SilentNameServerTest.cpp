// The web check in front of the splash against name servers that never answer:
// keldhost runs in a private mount and network namespace whose resolv.conf names
// UDP sockets on 127.0.0.x:53 that take every query and answer none.
#include "TempTree.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The request bound is 5 s; a hung lookup used to hold the caller 10 s with one
// silent server and 28 s with three.
constexpr long kBoundMs = 8000;
// However long the program hangs, the test stops it here.
constexpr long kGiveUpMs = 60000;

enum class Identity {
  kSelf,    // as root: a mount and network namespace (unshare -mn)
  kNobody,  // as uid 65534 (or the current ordinary user): a user namespace too (unshare -rmn)
};

struct Report {
  char failedStep[64];  // empty when the namespace was made
  int error;
  int exitCode;
  long elapsedMs;
  int queries;  // datagrams the first name server received
};

[[noreturn]] void Leave(int channel, Report& report, const char* step) {
  std::strncpy(report.failedStep, step, sizeof report.failedStep - 1);
  report.error = errno;
  (void)!write(channel, &report, sizeof report);
  _exit(0);
}

bool WriteTo(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Becomes root of a new user namespace, as unshare -r does.
bool EnterUserNamespace() {
  const std::string uid = std::to_string(geteuid()), gid = std::to_string(getegid());
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
  return WriteTo("/proc/self/setgroups", "deny") && WriteTo("/proc/self/uid_map", "0 " + uid + " 1") &&
         WriteTo("/proc/self/gid_map", "0 " + gid + " 1");
}

bool BringLoopbackUp() {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strcpy(request.ifr_name, "lo");
  bool ok = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP;
  ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

// A name server that receives and never answers.
int SilentServer(int index) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(53);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK + static_cast<unsigned>(index));
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  return fd;
}

int PendingDatagrams(int fd) {
  int count = 0;
  char buffer[512];
  while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) ++count;
  return count;
}

// In the child: makes the namespace, then runs argv in it and reports how it went.
[[noreturn]] void RunInNamespace(int channel, Identity identity, const std::string& resolvConf,
                                 const std::string& folder, const std::vector<std::string>& argv) {
  Report report{};
  if (identity == Identity::kNobody && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
      Leave(channel, report, "becoming uid 65534");
    // A changed uid makes the process undumpable, and its uid_map root's to write.
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
  }
  if (identity == Identity::kNobody || geteuid() != 0) {
    if (!EnterUserNamespace()) Leave(channel, report, "unshare(CLONE_NEWUSER|CLONE_NEWNS|CLONE_NEWNET)");
  } else if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
    Leave(channel, report, "unshare(CLONE_NEWNS|CLONE_NEWNET)");
  }
  // Nothing mounted here may reach the machine's own mount table.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) Leave(channel, report, "private mounts");
  if (mount(resolvConf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
    Leave(channel, report, "bind-mounting resolv.conf");
  if (!BringLoopbackUp()) Leave(channel, report, "bringing lo up");
  std::vector<int> servers;
  for (int i = 0; i < 3; ++i) {
    servers.push_back(SilentServer(i));
    if (servers.back() < 0) Leave(channel, report, "binding 127.0.0.x:53");
  }

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open((folder + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  if (pid < 0) Leave(channel, report, "fork");
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kGiveUpMs)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  report.elapsedMs = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  report.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  report.queries = PendingDatagrams(servers[0]);
  (void)!write(channel, &report, sizeof report);
  _exit(0);
}

struct SilentNameServers : ::testing::Test {
  void SetUp() override {
    // Only a name server can resolve this name; nothing may take the request around it.
    setenv("KELD_WEB_BASE_URL", "http://www.ostrelkeld.example", 1);
    setenv("KELD_SITE_POLICY", tree.Path("no-site-policy.ini").c_str(), 1);
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY", "DISPLAY"})
      unsetenv(name);
  }

  // keldhost args with `servers` silent name servers in its resolv.conf.
  Report Run(Identity identity, int servers, std::vector<std::string> args) {
    std::string conf = "options timeout:5 attempts:2\n";
    for (int i = 0; i < servers; ++i) conf += "nameserver 127.0.0." + std::to_string(i + 1) + "\n";
    TempTree::WriteFile(tree.Path("resolv.conf"), conf);
    if (identity == Identity::kNobody && geteuid() == 0) {
      // The user's own tree, as it would be.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Root()))
        (void)!lchown(entry.path().c_str(), 65534, 65534);
      (void)!chown(tree.Root().c_str(), 65534, 65534);
    }
    args.insert(args.begin(), KELDHOST_FILE);
    int channel[2];
    EXPECT_EQ(pipe2(channel, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      RunInNamespace(channel[1], identity, tree.Path("resolv.conf"), tree.Root(), args);
    }
    close(channel[1]);
    Report report{};
    if (read(channel[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
      ADD_FAILURE() << "the namespace child gave no report";
      report = Report{};
      report.exitCode = -1;
    }
    close(channel[0]);
    waitpid(child, nullptr, 0);
    output = TempTree::ReadFile(tree.Path("stdout"));
    return report;
  }

  TempTree tree;
  std::string output;
};

#define SKIP_WITHOUT_NAMESPACE(report)                                                         \
  if ((report).failedStep[0])                                                                  \
  GTEST_SKIP() << "no private namespace can be made here: " << (report).failedStep << " failed (" \
               << std::strerror((report).error) << ")"

// The start-up shows its splash as if no newer version were published; keldhost's
// check says the site did not answer (exit 4).
void ExpectNoNewerVersionInTime(const Report& report, const std::string& output, int exitCode = 0,
                                const std::string& expected = "") {
  // Otherwise the lookup never hung and the bound proves nothing.
  EXPECT_GT(report.queries, 0) << "the silent name server got no query";
  EXPECT_EQ(report.exitCode, exitCode) << output;
  EXPECT_EQ(output, expected);
  EXPECT_LT(report.elapsedMs, kBoundMs);
}

const char kNoAnswerInTime[] = "keldhost: the site could not be asked: it did not answer in time\n";

TEST_F(SilentNameServers, TheCheckGivesNoNewerVersionWithinTheBound) {
  const Report report = Run(Identity::kSelf, 1, {"check-helper", "newer", "5.2.1.0"});
  SKIP_WITHOUT_NAMESPACE(report);
  ExpectNoNewerVersionInTime(report, output, 4, kNoAnswerInTime);
}

// Three servers of 5 s and two attempts each would hold the resolver for 30 s.
TEST_F(SilentNameServers, StartUpShowsTheSplashWithinTheBoundWithThreeServers) {
  const Report report = Run(Identity::kSelf, 3, {"startup"});
  SKIP_WITHOUT_NAMESPACE(report);
  ExpectNoNewerVersionInTime(report, output);
}

TEST_F(SilentNameServers, AnOrdinaryUsersCheckIsBoundedToo) {
  const Report report = Run(Identity::kNobody, 1, {"check-helper", "newer", "5.2.1.0"});
  SKIP_WITHOUT_NAMESPACE(report);
  ExpectNoNewerVersionInTime(report, output, 4, kNoAnswerInTime);
}

}  // namespace
