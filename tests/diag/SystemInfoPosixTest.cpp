// The POSIX side of the names and the session: $USER, SSH and the X display.
#include <OstrelKeld/OstrelKeld.h>

#include "LoggedOnUser.h"
#include "TempTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A null pointer removes the variable, while "" leaves it set but empty. The table below needs
// both, and setenv must not be given a null value.
void SetOrClear(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

}  // namespace

TEST(SystemInfo, UserVariableIsOnlyAFallback) {
  // $USER is only a fallback for an account without a password entry.
  setenv("USER", "someone-else", 1);
  // The account's own name wins although $USER now says something else.
  EXPECT_EQ(CKeldModule::GetUserNameA().str(), LoggedOnUser());
}

TEST(SystemInfo, RemoteSessionFromSshAndTheDisplay) {
  const std::string ownDisplay = ThisComputer() + ":0";
  // Either SSH variable makes the session remote, even beside the local display ":0". Without them
  // the display's host decides: none, "unix", "localhost", a socket path or this computer's own
  // name are local, another host is remote. Variables that are set but empty count as absent, as
  // the last row shows.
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
    // All three are set or cleared for every row, so nothing carries over from the row before or
    // from the environment the test was started in.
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
  // The mode has to be stored before KeldInit, which is what reads it; stored afterwards, it would
  // not trace this run.
  ASSERT_TRUE(module.SetLogModesExternal("Quendra32", true, false));
  ASSERT_TRUE(module.KeldInit("Quendra32", nullptr));
  unsetenv("SSH_CONNECTION");
  unsetenv("SSH_TTY");
  unsetenv("DISPLAY");
  EXPECT_FALSE(module.IsClientOnTerminalServices());
  setenv("SSH_TTY", "/dev/pts/3", 1);
  EXPECT_TRUE(module.IsClientOnTerminalServices());
  // Both answers must stand next to each other in call order. Of the three line ends after each,
  // one belongs to the message and two close the entry.
  std::string trace = TempTree::ReadFile(module.GetLogFilenameExternal("Quendra32").GetString());
  EXPECT_THAT(trace, ::testing::HasSubstr("IsClientOnTerminalServices returned 0 \r\n\r\n\r\n"
                                          "IsClientOnTerminalServices returned 1 \r\n\r\n\r\n"));
}
