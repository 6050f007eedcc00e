#include <OstrelKeld/OstrelKeld.h>

#include "platform/os/LastError.h"
#include "platform/os/SystemInfo.h"

#include "TempTree.h"

#include <pwd.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

void SetOrClear(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

}  // namespace

TEST(SystemInfo, NamesTheLoggedOnUserAndTheComputer) {
  EXPECT_EQ(CKeldModule::GetUserNameA().str(), getpwuid(geteuid())->pw_name);
  EXPECT_EQ(CKeldModule::GetComputerNameA().str(), HostName());
  // $USER is only a fallback for an account without a password entry.
  setenv("USER", "someone-else", 1);
  EXPECT_EQ(CKeldModule::GetUserNameA().str(), getpwuid(geteuid())->pw_name);
}

TEST(SystemInfo, NameBuffersFollowTheApisSizeRules) {
  const std::string user = getpwuid(geteuid())->pw_name;
  char small[1] = {'x'};
  DWORD size = sizeof small;
  EXPECT_FALSE(GetUserNameA(small, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, user.size() + 1);
  char buffer[UNLEN + 1];
  size = sizeof buffer;
  ASSERT_TRUE(GetUserNameA(buffer, &size));
  EXPECT_EQ(size, user.size() + 1);  // with the NUL
  EXPECT_STREQ(buffer, user.c_str());

  const std::string host = HostName();
  size = sizeof small;
  EXPECT_FALSE(GetComputerNameA(small, &size));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, host.size() + 1);
  size = sizeof buffer;
  ASSERT_TRUE(GetComputerNameA(buffer, &size));
  EXPECT_EQ(size, host.size());  // without the NUL
  EXPECT_STREQ(buffer, host.c_str());
}

TEST(SystemInfo, RemoteSessionFromSshAndTheDisplay) {
  const std::string self = HostName();
  const std::string ownDisplay = self + ":0";
  const struct {
    const char* sshConnection;
    const char* sshTty;
    const char* display;
    bool remote;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, ":0", false},
      {nullptr, nullptr, ":1.0", false},
      {nullptr, nullptr, "unix:0", false},
      {nullptr, nullptr, "localhost:10.0", false},
      {nullptr, nullptr, "/tmp/launch-x/org.xquartz:0", false},
      {nullptr, nullptr, ownDisplay.c_str(), false},
      {nullptr, nullptr, "far.example:0", true},
      {nullptr, nullptr, "192.0.2.7:0.0", true},
      {"192.0.2.1 50000 192.0.2.2 22", nullptr, ":0", true},
      {nullptr, "/dev/pts/3", nullptr, true},
      {"", "", nullptr, false},
  };
  CKeldModule module;
  for (const auto& c : cases) {
    SetOrClear("SSH_CONNECTION", c.sshConnection);
    SetOrClear("SSH_TTY", c.sshTty);
    SetOrClear("DISPLAY", c.display);
    EXPECT_EQ(module.IsClientOnTerminalServices(), c.remote)
        << (c.sshConnection ? c.sshConnection : "-") << " " << (c.sshTty ? c.sshTty : "-") << " "
        << (c.display ? c.display : "-");
  }
}

TEST(SystemInfo, RemoteSessionCheckIsTraced) {
  TempTree tree;
  CKeldModule module;
  ASSERT_TRUE(module.SetLogModesExternal("Quendra32", true, false));
  ASSERT_TRUE(module.KeldInit("Quendra32", nullptr));
  unsetenv("SSH_CONNECTION");
  unsetenv("SSH_TTY");
  unsetenv("DISPLAY");
  EXPECT_FALSE(module.IsClientOnTerminalServices());
  setenv("SSH_TTY", "/dev/pts/3", 1);
  EXPECT_TRUE(module.IsClientOnTerminalServices());
  std::string trace = TempTree::ReadFile(module.GetLogFilenameExternal("Quendra32").GetString());
  // The trace is a text file with the system's line ends.
  EXPECT_THAT(trace, ::testing::HasSubstr("IsClientOnTerminalServices returned 0 \r\n\r\n\r\n"
                                          "IsClientOnTerminalServices returned 1 \r\n\r\n\r\n"));
}
